/*
 * Lends surfaces to cairo through raster-source callbacks and keeps track of the pattern copies
 * cairo makes. Copied enters a copy in copies_ and Finished takes it out, so what remains is what
 * FreeForgottenCopies must destroy.
 */
#include "platform/spooler/PixelLender.h"

#include <utility>

cairo_pattern_t* PixelLender::PatternOver(cairo_surface_t* tile, int width, int height) {
  // Each Loan is allocated on its own because cairo keeps its address while loans_ may grow and
  // move its elements.
  loans_.push_back(std::make_unique<Loan>(Loan{this, tile}));
  cairo_pattern_t* pattern =
      cairo_pattern_create_raster_source(loans_.back().get(), cairo_surface_get_content(tile), width, height);
  cairo_raster_source_pattern_set_acquire(pattern, Acquire, Release);
  cairo_raster_source_pattern_set_copy(pattern, Copied);
  cairo_raster_source_pattern_set_finish(pattern, Finished);
  return pattern;
}

void PixelLender::FreeForgottenCopies() {
  // Each destroy finishes its copy, which would take it out of the set while it is walked.
  for (cairo_pattern_t* copy : std::exchange(copies_, {})) cairo_pattern_destroy(copy);
  // The loans go last, since Finished still reads them during the destroys above.
  loans_.clear();
}

cairo_surface_t* PixelLender::Acquire(cairo_pattern_t*, void* loan, cairo_surface_t*, const cairo_rectangle_int_t*) {
  // The reference taken here is the one Release drops.
  return cairo_surface_reference(static_cast<Loan*>(loan)->tile);
}

void PixelLender::Release(cairo_pattern_t*, void*, cairo_surface_t* lent) { cairo_surface_destroy(lent); }

cairo_status_t PixelLender::Copied(cairo_pattern_t* copy, void* loan, const cairo_pattern_t*) {
  static_cast<Loan*>(loan)->lender->copies_.insert(copy);
  return CAIRO_STATUS_SUCCESS;
}

void PixelLender::Finished(cairo_pattern_t* pattern, void* loan) {
  // The pattern from PatternOver was never entered, so for it this erases nothing.
  static_cast<Loan*>(loan)->lender->copies_.erase(pattern);
}
