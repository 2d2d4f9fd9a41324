#pragma once

#include <cairo.h>

#include <memory>
#include <set>
#include <vector>

// Lends pictures' pixels to cairo as raster-source patterns. Painted as an image surface, a
// picture gets a copy-on-write snapshot that the surface itself keeps alive, and releasing the
// surface then copies every pixel into it only to drop it: a second whole picture at the end of
// each page. A raster source hands cairo the pixels only while it writes them.
//
// cairo 1.16's PDF surface keeps a copy of every raster source it writes and never frees it
// (its page clean-up frees surface sources only). The lender counts the copies cairo makes and
// frees those still alive once the PDF surface is gone.
class PixelLender {
 public:
  PixelLender() = default;
  PixelLender(const PixelLender&) = delete;
  PixelLender& operator=(const PixelLender&) = delete;
  ~PixelLender() { FreeForgottenCopies(); }

  // A pattern of `width` x `height` pixels over `tile`, which must outlive every PDF surface
  // painted with it. The caller destroys the pattern.
  cairo_pattern_t* PatternOver(cairo_surface_t* tile, int width, int height);
  // Frees the copies cairo still holds. Only once no PDF surface painted with these patterns is
  // left: the copies cairo's own drawings hold are finished with them.
  void FreeForgottenCopies();

 private:
  struct Loan {
    PixelLender* lender;
    cairo_surface_t* tile;
  };
  static cairo_surface_t* Acquire(cairo_pattern_t*, void* loan, cairo_surface_t*, const cairo_rectangle_int_t*);
  static void Release(cairo_pattern_t*, void*, cairo_surface_t* lent);
  static cairo_status_t Copied(cairo_pattern_t* copy, void* loan, const cairo_pattern_t*);
  static void Finished(cairo_pattern_t* pattern, void* loan);

  std::vector<std::unique_ptr<Loan>> loans_;
  std::set<cairo_pattern_t*> copies_;
};
