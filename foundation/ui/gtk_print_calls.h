/*
 * Gives callers what they need to run a GTK print operation and draw its pages or a preview with
 * cairo. Settings and page setup are put on the operation first, handlers are connected to its
 * signals, and gtk_print_operation_run then calls those handlers back as it works. The structs
 * stay incomplete, so callers hold them through pointers alone. Each signature must match the
 * library's own, since C linkage checks no argument types.
 */
#pragma once
// The GTK printing calls made beside wxWidgets, declared as GTK declares them:
// the build links the GTK that wxWidgets runs on, without its development
// headers. Enumerations pass as int, their values as GTK numbers them.

typedef struct _GtkPrintOperation GtkPrintOperation;
typedef struct _GtkPrintContext GtkPrintContext;
typedef struct _GtkPrintSettings GtkPrintSettings;
typedef struct _GtkPageSetup GtkPageSetup;
typedef struct _GtkPaperSize GtkPaperSize;
typedef struct _GtkWindow GtkWindow;
typedef struct _GtkPrintOperationPreview GtkPrintOperationPreview;
typedef struct _GError GError;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gtkprint {
// GtkUnit
constexpr int kPoints = 1;
// GtkPageOrientation
constexpr int kLandscape = 1;
constexpr int kReversePortrait = 2;
constexpr int kReverseLandscape = 3;
// GtkPrintOperationAction and GtkPrintOperationResult
constexpr int kExport = 3;
// A result that gtk_print_operation_run returns, not an action to pass to it.
constexpr int kApply = 1;
// cairo_format_t
constexpr int kCairoRgb24 = 1;
} // namespace gtkprint

extern "C" {
GtkPageSetup* gtk_print_context_get_page_setup(GtkPrintContext* context);
void gtk_print_context_set_cairo_context(GtkPrintContext* context, cairo_t* cr, double dpiX, double dpiY);
void gtk_print_operation_preview_end_preview(GtkPrintOperationPreview* preview);

GtkPageSetup* gtk_page_setup_new();
void gtk_page_setup_set_orientation(GtkPageSetup* setup, int orientation);
int gtk_page_setup_get_orientation(GtkPageSetup* setup);
void gtk_page_setup_set_paper_size_and_default_margins(GtkPageSetup* setup, GtkPaperSize* size);
double gtk_page_setup_get_top_margin(GtkPageSetup* setup, int unit);
double gtk_page_setup_get_bottom_margin(GtkPageSetup* setup, int unit);
double gtk_page_setup_get_left_margin(GtkPageSetup* setup, int unit);
double gtk_page_setup_get_right_margin(GtkPageSetup* setup, int unit);
double gtk_page_setup_get_paper_width(GtkPageSetup* setup, int unit);
double gtk_page_setup_get_paper_height(GtkPageSetup* setup, int unit);
// The paper less its margins: portrait paper 595 points wide with side margins of 18 each gives
// 559.
double gtk_page_setup_get_page_width(GtkPageSetup* setup, int unit);
double gtk_page_setup_get_page_height(GtkPageSetup* setup, int unit);

int gtk_print_settings_get_orientation(GtkPrintSettings* settings);
// Returns a new object that the caller frees with gtk_paper_size_free, or null when the settings
// name no paper.
GtkPaperSize* gtk_print_settings_get_paper_size(GtkPrintSettings* settings);
void gtk_paper_size_free(GtkPaperSize* size);

GtkPrintOperation* gtk_print_operation_new();
void gtk_print_operation_set_print_settings(GtkPrintOperation* operation, GtkPrintSettings* settings);
void gtk_print_operation_set_default_page_setup(GtkPrintOperation* operation, GtkPageSetup* setup);
void gtk_print_operation_set_export_filename(GtkPrintOperation* operation, const char* filename);
// On failure a non-null error receives an object that the caller releases with g_error_free.
int gtk_print_operation_run(GtkPrintOperation* operation, int action, GtkWindow* parent, GError** error);

unsigned long g_signal_connect_data(void* instance, const char* signal, void (*handler)(), void* data,
    void (*destroyData)(void*, void*), int flags);
void g_object_unref(void* object);

cairo_surface_t* cairo_image_surface_create(int format, int width, int height);
// The context takes its own reference to the surface, so the caller still has to release both.
cairo_t* cairo_create(cairo_surface_t* target);
void cairo_destroy(cairo_t* cr);
void cairo_surface_destroy(cairo_surface_t* surface);
void g_error_free(GError* error);
}
