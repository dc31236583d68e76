#pragma once
// One dated value handed out of a curve (a golden cross, a point just added).

#include "foundation/cdate.h"

class CPDElement {
public:
    CPDElement() = default;
    CPDElement(const CDate& date, double price)
        : m_date(date)
        , m_price(price)
    {
    }

    CDate* GetDateP() { return &m_date; }
    const CDate* GetDateP() const { return &m_date; }
    double GetPrice() const { return m_price; }

private:
    CDate m_date;
    double m_price = 0.0;
};
