// What each picture costs librsvg to rasterize, at the display scales a player meets (the game rasterizes every
// picture once per scale, in the background, with the same library).
//
//   cc -O2 -o build/art-raster tools/art/raster.c $(pkg-config --cflags --libs librsvg-2.0 cairo)
//   build/art-raster [-s 1,1.5,2] [-n 3] [-l 60] FILE.svg ...   # one row per picture: ms at each scale
//   build/art-raster -p OUT.png -s 0.5 FILE.svg                  # the picture itself, at one scale
//   build/art-raster -b FILE.svg ...                             # the box its opaque pixels fill (x y w h)
//   build/art-raster -a X,Y,W,H FILE.svg                         # the least alpha (0-255) inside that box
//   build/art-raster -d [-s 1,1.5,2] A.svg B.svg ...             # per pair, at each scale: the largest
//                    difference of a premultiplied channel (0-255) and the pixels differing by more than 6
//   build/art-raster -e X,Y,W,H SHOT.png ...                     # the stage at X,Y,W,H (pixels, fractions
//                    allowed) in a screenshot:
//                    per edge that has a margin beyond it, the step in mean luminance between the 3-pixel
//                    bands either side of the edge over stretches of 24 pixels along it: the largest, and
//                    the median of the stretches
//
// A row's time is the best of -n runs (one core, no other work). With -l, rows over the limit at scale 1.5
// are marked and the exit status is 1. tools/art/raster.sh builds it and runs it over content/art.
#include <librsvg/rsvg.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Rasterizes the picture at `scale` into a surface of the scaled size; returns the time taken, or -1.
static double raster(RsvgHandle* h, double w, double hgt, double scale, cairo_surface_t** keep) {
  int pw = (int)(w * scale + 0.5), ph = (int)(hgt * scale + 0.5);
  double t0 = now_ms();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(s);
  RsvgRectangle vp = {0, 0, pw, ph};
  GError* err = NULL;
  gboolean ok = rsvg_handle_render_document(h, cr, &vp, &err);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  double t = now_ms() - t0;
  if (!ok) {
    fprintf(stderr, "render: %s\n", err ? err->message : "failed");
    cairo_surface_destroy(s);
    return -1;
  }
  if (keep) *keep = s;
  else cairo_surface_destroy(s);
  return t;
}

static RsvgHandle* open_svg(const char* path, gdouble* w, gdouble* h) {
  GError* err = NULL;
  RsvgHandle* handle = rsvg_handle_new_from_file(path, &err);
  if (!handle) {
    fprintf(stderr, "%s: %s\n", path, err->message);
    return NULL;
  }
  rsvg_handle_get_intrinsic_size_in_pixels(handle, w, h);
  return handle;
}

// Two pictures drawn at each scale, pixel by pixel: one row per pair and scale.
static int compare(int n, char** files, const double* scales, int nscales) {
  if (n < 2 || n % 2) {
    fprintf(stderr, "-d takes pairs of pictures\n");
    return 2;
  }
  for (int p = 0; p < n; p += 2) {
    gdouble w[2], h[2];
    RsvgHandle* hd[2] = {open_svg(files[p], &w[0], &h[0]), open_svg(files[p + 1], &w[1], &h[1])};
    if (!hd[0] || !hd[1]) return 2;
    if (w[0] != w[1] || h[0] != h[1]) {
      fprintf(stderr, "%s and %s differ in size\n", files[p], files[p + 1]);
      return 2;
    }
    for (int k = 0; k < nscales; k++) {
      cairo_surface_t* s[2] = {NULL, NULL};
      if (raster(hd[0], w[0], h[0], scales[k], &s[0]) < 0 || raster(hd[1], w[1], h[1], scales[k], &s[1]) < 0)
        return 1;
      const unsigned char* a = cairo_image_surface_get_data(s[0]);
      const unsigned char* b = cairo_image_surface_get_data(s[1]);
      int stride = cairo_image_surface_get_stride(s[0]), sw = cairo_image_surface_get_width(s[0]);
      int sh = cairo_image_surface_get_height(s[0]), most = 0;
      long over = 0;
      for (int y = 0; y < sh; y++)
        for (int x = 0; x < sw; x++) {
          int m = 0;
          for (int c = 0; c < 4; c++) {
            int d = abs(a[y * stride + x * 4 + c] - b[y * stride + x * 4 + c]);
            if (d > m) m = d;
          }
          if (m > most) most = m;
          over += m > 6;
        }
      printf("%s %s %.2f %d %ld\n", files[p], files[p + 1], scales[k], most, over);
      cairo_surface_destroy(s[0]);
      cairo_surface_destroy(s[1]);
    }
    g_object_unref(hd[0]);
    g_object_unref(hd[1]);
  }
  return 0;
}

// Rec. 709 luma of a pixel of an RGB24 / ARGB32 surface, in levels 0-255.
static double luma(const unsigned char* p) { return 0.0722 * p[0] + 0.7152 * p[1] + 0.2126 * p[2]; }

// Mean luma of the pixels x0 <= x < x1, y0 <= y < y1 (clamped to the surface).
static double band(cairo_surface_t* s, int x0, int y0, int x1, int y1) {
  const unsigned char* px = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s), sw = cairo_image_surface_get_width(s);
  int sh = cairo_image_surface_get_height(s);
  double sum = 0;
  long n = 0;
  for (int y = y0 < 0 ? 0 : y0; y < y1 && y < sh; y++)
    for (int x = x0 < 0 ? 0 : x0; x < x1 && x < sw; x++, n++) sum += luma(px + y * stride + x * 4);
  return n ? sum / n : 0;
}

static int by_value(const void* a, const void* b) {
  double d = *(const double*)a - *(const double*)b;
  return (d > 0) - (d < 0);
}

// The brightness step at each edge of the stage in screenshots: "FILE left|right|top|bottom STEP IN OUT AT MEDIAN"
// per edge with a margin, where STEP is the largest over the stretches, IN, OUT the bands' luma there, AT the
// stretch's first pixel along the edge and MEDIAN the median step over the stretches (a seam runs the whole
// edge; a picture drawn across the edge changes a few stretches).
static int edges(int n, char** files, const double* stage) {
  const int B = 3, L = 24;
  for (int k = 0; k < n; k++) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(files[k]);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      fprintf(stderr, "%s: not a PNG\n", files[k]);
      return 2;
    }
    cairo_surface_flush(s);
    int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    double x0 = stage[0], y0 = stage[1], x1 = stage[0] + stage[2], y1 = stage[1] + stage[3];
    for (int e = 0; e < 4; e++) {
      static const char* names[] = {"left", "right", "top", "bottom"};
      int vertical = e < 2;
      double at = (double[]){x0, x1, y0, y1}[e];
      // the bands lie wholly on their side: a pixel the edge runs through belongs to neither
      int below = (int)at - ((double)(int)at > at), above = below + ((double)below < at);
      if (below < B || above > (vertical ? sw : sh) - B) continue;  // no margin on that side
      double most = -1, in = 0, out = 0, steps[1024];
      int where = 0, count = 0;
      int lo = (int)(vertical ? y0 : x0) + 1, hi = (int)(vertical ? y1 : x1);
      for (int a = lo; a + L <= hi; a += L) {
        int inner = (e % 2 == 0) ? above : below - B, outer = (e % 2 == 0) ? below - B : above;
        double i = vertical ? band(s, inner, a, inner + B, a + L) : band(s, a, inner, a + L, inner + B);
        double o = vertical ? band(s, outer, a, outer + B, a + L) : band(s, a, outer, a + L, outer + B);
        double d = i > o ? i - o : o - i;
        if (count < 1024) steps[count++] = d;
        if (d > most) most = d, in = i, out = o, where = a;
      }
      qsort(steps, count, sizeof steps[0], by_value);
      double median = count ? (count % 2 ? steps[count / 2] : (steps[count / 2 - 1] + steps[count / 2]) / 2) : 0;
      printf("%s %s %.1f %.1f %.1f %d %.1f\n", files[k], names[e], most, in, out, where, median);
    }
    cairo_surface_destroy(s);
  }
  return 0;
}

int main(int argc, char** argv) {
  double scales[8] = {1.0, 1.5, 2.0};
  int nscales = 3, runs = 3;
  double limit = 0;
  const char* png = NULL;
  int bbox = 0, diff = 0;
  int area[4] = {0, 0, 0, 0}, alpha = 0, edge = 0;
  double stage[4] = {0, 0, 0, 0};
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; i += 2) {
    if (!strcmp(argv[i], "-b") || !strcmp(argv[i], "-d")) {
      *(argv[i][1] == 'b' ? &bbox : &diff) = 1;
      i--;
      continue;
    }
    if (i + 1 >= argc) break;
    if (!strcmp(argv[i], "-s")) {
      nscales = 0;
      for (char* p = strtok(argv[i + 1], ","); p && nscales < 8; p = strtok(NULL, ",")) scales[nscales++] = atof(p);
    } else if (!strcmp(argv[i], "-n")) {
      runs = atoi(argv[i + 1]);
    } else if (!strcmp(argv[i], "-l")) {
      limit = atof(argv[i + 1]);
    } else if (!strcmp(argv[i], "-a")) {
      alpha = sscanf(argv[i + 1], "%d,%d,%d,%d", &area[0], &area[1], &area[2], &area[3]) == 4;
    } else if (!strcmp(argv[i], "-e")) {
      edge = sscanf(argv[i + 1], "%lf,%lf,%lf,%lf", &stage[0], &stage[1], &stage[2], &stage[3]) == 4;
    } else if (!strcmp(argv[i], "-p")) {
      png = argv[i + 1];
    } else {
      fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (i >= argc) {
    fprintf(stderr, "usage: %s [-s SCALES] [-n RUNS] [-l MS] [-p OUT.png] FILE.svg ...\n", argv[0]);
    return 2;
  }
  if (diff) return compare(argc - i, argv + i, scales, nscales);
  if (edge) return edges(argc - i, argv + i, stage);
  int over = 0;
  if (!png && !bbox && !alpha) {
    printf("%-52s", "picture (ms, best of runs)");
    for (int k = 0; k < nscales; k++) printf(" %7.2fx", scales[k]);
    printf("\n");
  }
  for (; i < argc; i++) {
    GError* err = NULL;
    RsvgHandle* h = rsvg_handle_new_from_file(argv[i], &err);
    if (!h) {
      fprintf(stderr, "%s: %s\n", argv[i], err->message);
      return 2;
    }
    gdouble w = 0, hgt = 0;
    rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt);
    if (alpha) {
      cairo_surface_t* s = NULL;
      if (raster(h, w, hgt, 1.0, &s) < 0) return 1;
      const unsigned char* px = cairo_image_surface_get_data(s);
      int stride = cairo_image_surface_get_stride(s), sw = cairo_image_surface_get_width(s);
      int sh = cairo_image_surface_get_height(s), least = 255;
      for (int y = area[1]; y < area[1] + area[3]; y++)
        for (int x = area[0]; x < area[0] + area[2]; x++) {
          int a = (x < 0 || y < 0 || x >= sw || y >= sh) ? 0 : px[y * stride + x * 4 + 3];
          if (a < least) least = a;
        }
      printf("%s %d\n", argv[i], least);
      cairo_surface_destroy(s);
      g_object_unref(h);
      continue;
    }
    if (bbox) {
      cairo_surface_t* s = NULL;
      if (raster(h, w, hgt, 1.0, &s) < 0) return 1;
      const unsigned char* px = cairo_image_surface_get_data(s);
      int stride = cairo_image_surface_get_stride(s), sw = cairo_image_surface_get_width(s);
      int sh = cairo_image_surface_get_height(s), x0 = sw, y0 = sh, x1 = -1, y1 = -1;
      for (int y = 0; y < sh; y++)
        for (int x = 0; x < sw; x++)
          if (px[y * stride + x * 4 + 3] > 128) {  // alpha of a premultiplied ARGB32 pixel (little-endian)
            if (x < x0) x0 = x;
            if (x > x1) x1 = x;
            if (y < y0) y0 = y;
            if (y > y1) y1 = y;
          }
      printf("%s %d %d %d %d\n", argv[i], x0, y0, x1 - x0 + 1, y1 - y0 + 1);
      cairo_surface_destroy(s);
      g_object_unref(h);
      continue;
    }
    if (png) {
      cairo_surface_t* s = NULL;
      if (raster(h, w, hgt, scales[0], &s) < 0) return 1;
      cairo_surface_write_to_png(s, png);
      cairo_surface_destroy(s);
      g_object_unref(h);
      continue;
    }
    printf("%-52s", argv[i]);
    int mark = 0;
    for (int k = 0; k < nscales; k++) {
      double best = 1e9;
      for (int r = 0; r < runs; r++) {
        double t = raster(h, w, hgt, scales[k], NULL);
        if (t >= 0 && t < best) best = t;
      }
      printf(" %8.1f", best);
      if (limit > 0 && scales[k] == 1.5 && best > limit) mark = 1;
    }
    printf("%s\n", mark ? "  over" : "");
    over |= mark;
    g_object_unref(h);
  }
  return over;
}
