// The binary block of one curve (and its related curves) inside a chart file.
//
// Little-endian: magic "KPDC", version, presentation, recipe, five texts
// (length + bytes), the point count, the dates (int32) and values (float64),
// then a flag and, when set, the related curve's block.
#include <cstring>
#include <memory>

#include "pricedata/cpdcurve.h"

namespace {

// Stored low byte first, 0x4344504B puts 4B 50 44 43 in the file, which reads as K, P, D, C.
constexpr uint32_t kBlockMagic = 0x4344504B; // "KPDC"
constexpr uint32_t kBlockVersion = 1;
constexpr uint32_t kMaxText = 4096;
// 16,777,216 points. The reader tests the count before sizing its arrays, so a damaged count can
// claim at most 12 bytes times this, 192 MiB.
constexpr uint32_t kMaxPoints = 1u << 24;
// Counts the first curve too: it is read at depth 16, and a curve reached at depth 1 may not have
// a related one.
constexpr int kMaxChain = 16;

// Failure is sticky: after one short write nothing more goes out and Result() gives 0, so callers
// can put field after field and test once at the end.
class Writer {
public:
    explicit Writer(FILE* fp)
        : m_fp(fp)
    {
    }
    // The argument's type sets the field's width in the file, hence the casts to fixed-width types
    // at the calls.
    template <typename T> void Put(T v) { Bytes(&v, sizeof v); }
    void Text(const std::string& s)
    {
        Put(static_cast<uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Bytes(const void* p, size_t n)
    {
        if (m_ok && n > 0 && std::fwrite(p, 1, n, m_fp) != n)
            m_ok = false;
        m_count += static_cast<long>(n);
    }
    long Result() const { return m_ok ? m_count : 0; }

private:
    FILE* m_fp;
    bool m_ok = true;
    long m_count = 0;
};

// Keeps no failure state, unlike Writer: each result must be tested before the next read.
class Reader {
public:
    explicit Reader(FILE* fp)
        : m_fp(fp)
    {
    }
    template <typename T> bool Get(T* v) { return Bytes(v, sizeof *v); }
    bool Text(std::string* s)
    {
        uint32_t n = 0;
        if (!Get(&n) || n > kMaxText)
            return false;
        s->resize(n);
        return Bytes(s->data(), n);
    }
    bool Bytes(void* p, size_t n)
    {
        if (n > 0 && std::fread(p, 1, n, m_fp) != n)
            return false;
        m_count += static_cast<long>(n);
        return true;
    }
    long Count() const { return m_count; }

private:
    FILE* m_fp;
    long m_count = 0;
};

} // namespace

// An empty curve without texts takes 126 bytes, and each point adds 12. On failure, bytes already
// written stay in the file.
long CPDCurve::WriteToFileFp(FILE* fp) const
{
    if (!fp)
        return 0;
    Writer w(fp);
    w.Put(kBlockMagic);
    w.Put(kBlockVersion);
    w.Put(static_cast<int32_t>(m_type));
    w.Put(m_colour);
    w.Put(static_cast<int32_t>(m_style));
    w.Put(static_cast<uint8_t>(m_hidden));
    w.Put(m_rebaseFactor);
    // long is 4 bytes on some platforms and 8 on others; a fixed 8 keeps the layout the same.
    w.Put(static_cast<int64_t>(m_latestDataTime));
    w.Put(static_cast<int32_t>(m_recipe.member));
    w.Put(static_cast<int32_t>(m_recipe.paramCount));
    w.Put(static_cast<int32_t>(m_recipe.startDate));
    w.Put(static_cast<int32_t>(m_recipe.endDate));
    // All six slots are written whatever paramCount says, so this part is always 48 bytes.
    w.Bytes(m_recipe.params, sizeof m_recipe.params);
    for (const std::string* s :
        { &m_name, &m_code, &m_description, &m_shortDescription, &m_recipe.descriptionSuffix })
        w.Text(*s);
    w.Put(static_cast<uint32_t>(m_dates.size()));
    w.Bytes(m_dates.data(), m_dates.size() * sizeof(int32_t));
    w.Bytes(m_values.data(), m_values.size() * sizeof(double));
    w.Put(static_cast<uint8_t>(m_related != nullptr));
    long count = w.Result();
    if (count == 0 || !m_related)
        return count;
    long rest = m_related->WriteToFileFp(fp);
    return rest > 0 ? count + rest : 0;
}

// Reads into a separate curve and assigns it only after the whole chain has been read, which
// leaves this one unchanged on failure.
long CPDCurve::ReadFromFileFp(FILE* fp)
{
    if (!fp)
        return 0;
    long start = std::ftell(fp);
    CPDCurve fresh;
    long count = ReadBlockInto(fp, &fresh, kMaxChain);
    if (count == 0) {
        // Puts the file back where the block began; ftell gives -1 when the position can't be
        // told.
        if (start >= 0)
            std::fseek(fp, start, SEEK_SET);
        return 0;
    }
    *this = fresh;
    return count;
}

long CPDCurve::ReadBlockInto(FILE* fp, CPDCurve* c, int depth)
{
    Reader r(fp);
    uint32_t magic = 0, version = 0, colour = 0, n = 0;
    int32_t type = 0, style = 0, member = 0, paramCount = 0, startDate = 0, endDate = 0;
    uint8_t hidden = 0, related = 0;
    int64_t latest = 0;
    // Fields must be read in the order and widths WriteToFileFp uses. paramCount is bounded
    // because params has a fixed size.
    if (!r.Get(&magic) || magic != kBlockMagic || !r.Get(&version) || version != kBlockVersion || !r.Get(&type)
        || !r.Get(&colour) || !r.Get(&style) || !r.Get(&hidden) || !r.Get(&c->m_rebaseFactor)
        || !r.Get(&latest) || !r.Get(&member) || !r.Get(&paramCount) || !r.Get(&startDate) || !r.Get(&endDate)
        || paramCount < 0 || paramCount > PDCurveRecipe::kMaxParams
        || !r.Bytes(c->m_recipe.params, sizeof c->m_recipe.params))
        return 0;
    for (std::string* s :
        { &c->m_name, &c->m_code, &c->m_description, &c->m_shortDescription, &c->m_recipe.descriptionSuffix })
        if (!r.Text(s))
            return 0;
    if (!r.Get(&n) || n > kMaxPoints)
        return 0;
    c->m_dates.resize(n);
    c->m_values.resize(n);
    if (!r.Bytes(c->m_dates.data(), n * sizeof(int32_t)) || !r.Bytes(c->m_values.data(), n * sizeof(double))
        || !r.Get(&related))
        return 0;
    c->m_type = static_cast<PDCurveType>(type);
    c->m_colour = colour;
    c->m_style = style;
    c->m_hidden = hidden != 0;
    c->m_latestDataTime = static_cast<long>(latest);
    c->m_recipe.member = static_cast<PDCurveType>(member);
    c->m_recipe.paramCount = paramCount;
    c->m_recipe.startDate = startDate;
    c->m_recipe.endDate = endDate;
    // Index look-ups rely on date order; a damaged block is put right, not trusted.
    c->SortInDateOrder();
    long count = r.Count();
    if (!related)
        return count;
    if (depth <= 1)
        return 0;
    // Held by unique_ptr so that a failed read frees the partial curve; release() then hands it to
    // the chain, where each curve owns the next.
    auto next = std::make_unique<CPDCurve>();
    long rest = ReadBlockInto(fp, next.get(), depth - 1);
    if (rest == 0)
        return 0;
    c->AddRelatedCurve(next.release());
    return count + rest;
}
