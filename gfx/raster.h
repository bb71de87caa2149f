#pragma once

#include <cstdint>

#include <reef/platform/error.h>
#include <reef/platform/types.h>

/// @file
/// @brief Raster primitives and 2D geometry: pixels, lines, clipping, polygons and their
/// transforms, filled triangles and polygons, in locked memory.

/// @defgroup raster Raster primitives and geometry
/// @brief Pixels, lines and rectangles, 2D polygons with their transforms and fast math,
/// and filled triangles and polygons, drawn into locked memory.
/// @{

/// @name Lines, pixels and clipping
/// Pixels, lines, runs and rectangles in locked memory, and clipping to the clip rectangle.
///
/// The 8-bit forms write palette indices (the colour's low 8 bits), the 16-bit forms
/// 16-bit pixels from #RGB16Bit (the colour's low 16 bits). Lines include both
/// endpoints; drawn the other way round, a line may pick other pixels.
/// @{

/// Clips a line to the clip rectangle (#min_clip_x .. #max_clip_x, #min_clip_y ..
/// #max_clip_y) without drawing.
/// @param x1,y1 The first endpoint; replaced by the clipped one.
/// @param x2,y2 The second endpoint; replaced by the clipped one.
/// @return 1 when some of the line lies inside (the endpoints now do); 0 when nothing
///         does (the endpoints are unchanged).
int Clip_Line(int& x1, int& y1, int& x2, int& y2);
/// Draws the part of a line inside the clip rectangle.
/// @param x0,y0 The first endpoint.
/// @param x1,y1 The second endpoint.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return Always 1.
int Draw_Clip_Line(int x0, int y0, int x1, int y1, int color, uint8_t* dest_buffer, int lpitch);
/// Draws the part of a line inside the clip rectangle into 16-bit memory.
/// @param x0,y0 The first endpoint.
/// @param x1,y1 The second endpoint.
/// @param color A 16-bit pixel.
/// @param dest_buffer Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return Always 1.
int Draw_Clip_Line16(int x0, int y0, int x1, int y1, int color, uint8_t* dest_buffer, int lpitch);
/// Draws a line without clipping: keep both endpoints inside the memory.
/// @param x0,y0 The first endpoint.
/// @param x1,y1 The second endpoint.
/// @param color A palette index.
/// @param vb_start Locked 8-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return Always 1.
int Draw_Line(int x0, int y0, int x1, int y1, int color, uint8_t* vb_start, int lpitch);
/// Draws a line into 16-bit memory without clipping: keep both endpoints inside it.
/// @param x0,y0 The first endpoint.
/// @param x1,y1 The second endpoint.
/// @param color A 16-bit pixel.
/// @param vb_start Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return Always 1.
int Draw_Line16(int x0, int y0, int x1, int y1, int color, uint8_t* vb_start, int lpitch);
/// Sets one pixel, without clipping: keep it inside the memory.
/// @param x,y The pixel.
/// @param color A palette index.
/// @param video_buffer Locked 8-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return Always 1.
int Draw_Pixel(int x, int y, int color, uint8_t* video_buffer, int lpitch);
/// Sets one 16-bit pixel, without clipping: keep it inside the memory.
/// @param x,y The pixel.
/// @param color A 16-bit pixel.
/// @param video_buffer Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return Always 1.
int Draw_Pixel16(int x, int y, int color, uint8_t* video_buffer, int lpitch);
/// Draws a horizontal run, both ends included, cut to the clip rectangle.
/// @param x1,x2 The end columns, in either order.
/// @param y The row.
/// @param color A palette index.
/// @param vbuffer Locked 8-bit memory, row 0.
/// @param lpitch Bytes per row.
void HLine(int x1, int x2, int y, int color, uint8_t* vbuffer, int lpitch);
/// Draws a horizontal run of 16-bit pixels, both ends included, cut to the clip rectangle.
/// @param x1,x2 The end columns, in either order.
/// @param y The row.
/// @param color A 16-bit pixel.
/// @param vbuffer Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row.
void HLine16(int x1, int x2, int y, int color, uint8_t* vbuffer, int lpitch);
/// Draws a vertical run, both ends included, cut to the clip rectangle.
/// @param y1,y2 The end rows, in either order.
/// @param x The column.
/// @param color A palette index.
/// @param vbuffer Locked 8-bit memory, row 0.
/// @param lpitch Bytes per row.
void VLine(int y1, int y2, int x, int color, uint8_t* vbuffer, int lpitch);
/// Draws a vertical run of 16-bit pixels, both ends included, cut to the clip rectangle.
/// @param y1,y2 The end rows, in either order.
/// @param x The column.
/// @param color A 16-bit pixel.
/// @param vbuffer Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row.
void VLine16(int y1, int y2, int x, int color, uint8_t* vbuffer, int lpitch);
/// Fills a rectangle of a surface through the display (like DDraw_Fill_Surface()), cut
/// by the surface's clipper, not by the clip rectangle. Needs no lock.
/// @param x1,y1 The top-left corner.
/// @param x2,y2 The bottom-right corner, excluded: the rectangle covers x1 .. x2 - 1 and
///        y1 .. y2 - 1.
/// @param color A palette index, or a 16-bit pixel on a 16-bit surface.
/// @param lpdds The surface, such as #lpddsback.
/// @return Always 1.
int Draw_Rectangle(int x1, int y1, int x2, int y2, int color, platform::Surface* lpdds);

/// @}

/// @name Polygons, transforms and fast math
/// 2D polygons and their transforms, outlines, small matrices and fast distances.
///
/// A polygon's vertices are relative to its origin, a screen position. Rotation and
/// scaling change the vertices in place, about the origin; translation moves only the
/// origin. The library never allocates, copies or frees a polygon's vertices.
/// @{

/// A vertex of a polygon, relative to its origin.
struct VERTEX2D_TYP {
    /// @var VERTEX2D_TYP::x
    /// Pixels right of the origin.
    /// @var VERTEX2D_TYP::y
    /// Pixels below the origin.
    float x, y;
};

/// A 2D polygon: an outline of vertices around an origin on the screen. The program owns
/// the record and the vertex array and fills every field.
struct POLYGON2D_TYP {
    int32_t state;           ///< The outline is drawn only when nonzero.
    int32_t num_vertices;    ///< Entries of #vertices.
    /// @var POLYGON2D_TYP::origin_x
    /// Screen column of the origin, added to every vertex when drawing.
    /// @var POLYGON2D_TYP::origin_y
    /// Screen row of the origin, added to every vertex when drawing.
    int32_t origin_x, origin_y;
    /// @var POLYGON2D_TYP::spare_a
    /// Not used by the library.
    /// @var POLYGON2D_TYP::spare_b
    /// Not used by the library.
    int32_t spare_a, spare_b;
    int32_t color;           ///< Drawing colour: a palette index, or a 16-bit pixel for the 16-bit forms.
    VERTEX2D_TYP* vertices;  ///< The vertices in outline order, relative to the origin.
};

/// A 3 × 3 matrix.
struct MATRIX3X3_TYP {
    float M[3][3];  ///< Elements, `M[row][column]`.
};
/// A row vector of three.
struct MATRIX1X3_TYP {
    float M[3];  ///< Elements.
};
/// A 2D affine transform: rows 0 and 1 the linear part, row 2 the translation.
struct MATRIX3X2_TYP {
    float M[3][2];  ///< Elements, `M[row][column]`.
};
/// A 2D point (x, y) as a row vector.
struct MATRIX1X2_TYP {
    float M[2];  ///< x, then y.
};

/// Cosine by whole degree, 0 to 360, once Build_Sin_Cos_Tables() has filled it (zeros
/// before). Made with single-precision π, so `cos_look[90]` is about -4.4e-8, not 0.
extern float cos_look[361];
/// Sine by whole degree, 0 to 360, once Build_Sin_Cos_Tables() has filled it.
extern float sin_look[361];

/// Fills #cos_look and #sin_look. Call once before rotating: a rotation before it turns
/// every vertex into (0, 0).
void Build_Sin_Cos_Tables();
/// Moves a polygon's origin; the vertices stay.
/// @param poly The polygon.
/// @param dx,dy Pixels right and down.
/// @return 1, or 0 when `poly` is null.
int Translate_Polygon2D(POLYGON2D_TYP* poly, int dx, int dy);
/// Rotates a polygon's vertices about its origin, clockwise on the screen (y down).
/// Needs Build_Sin_Cos_Tables().
/// @param poly The polygon.
/// @param theta Whole degrees; beyond ±360 taken modulo 360.
/// @return 1, or 0 when `poly` is null.
int Rotate_Polygon2D(POLYGON2D_TYP* poly, int theta);
/// Scales a polygon's vertices about its origin.
/// @param poly The polygon.
/// @param sx,sy Factors along x and y.
/// @return 1, or 0 when `poly` is null.
int Scale_Polygon2D(POLYGON2D_TYP* poly, float sx, float sy);
/// Translate_Polygon2D() through a 3 × 2 matrix (the same result).
/// @param poly The polygon.
/// @param dx,dy Pixels right and down.
/// @return 1, or 0 when `poly` is null.
int Translate_Polygon2D_Mat(POLYGON2D_TYP* poly, int dx, int dy);
/// Rotate_Polygon2D() through a 3 × 2 matrix (the same result, perhaps in the last bit).
/// @param poly The polygon.
/// @param theta Whole degrees; beyond ±360 taken modulo 360.
/// @return 1, or 0 when `poly` is null.
int Rotate_Polygon2D_Mat(POLYGON2D_TYP* poly, int theta);
/// Scale_Polygon2D() through a 3 × 2 matrix (the same result).
/// @param poly The polygon.
/// @param sx,sy Factors along x and y.
/// @return 1, or 0 when `poly` is null.
int Scale_Polygon2D_Mat(POLYGON2D_TYP* poly, float sx, float sy);
/// Sets the six elements of a 3 × 2 matrix, row by row.
/// @param ma The matrix.
/// @param m00,m01 Row 0.
/// @param m10,m11 Row 1.
/// @param m20,m21 Row 2, the translation.
/// @return Always 1.
int Mat_Init_3X2(MATRIX3X2_TYP* ma, float m00, float m01, float m10, float m11, float m20, float m21);
/// Multiplies two 3 × 3 matrices: `mprod` = `ma` × `mb`.
/// @param ma,mb The factors.
/// @param mprod The product; must be neither factor.
/// @return Always 1.
int Mat_Mul_3X3(const MATRIX3X3_TYP* ma, const MATRIX3X3_TYP* mb, MATRIX3X3_TYP* mprod);
/// Multiplies a row vector by a 3 × 3 matrix: `mprod` = `ma` × `mb`.
/// @param ma The vector.
/// @param mb The matrix.
/// @param mprod The product; must not be `ma`.
/// @return Always 1.
int Mat_Mul_1X3_3X3(const MATRIX1X3_TYP* ma, const MATRIX3X3_TYP* mb, MATRIX1X3_TYP* mprod);
/// Transforms a point by a 3 × 2 matrix, the point taken as (x, y, 1).
/// @param ma The point.
/// @param mb The transform.
/// @param mprod The transformed point; must not be `ma`.
/// @return Always 1.
int Mat_Mul_1X2_3X2(const MATRIX1X2_TYP* ma, const MATRIX3X2_TYP* mb, MATRIX1X2_TYP* mprod);
/// Draws a polygon's outline with clipped lines: vertex 0 to 1, 1 to 2, ..., and 0 to the last.
/// @param poly The polygon; drawn in its `color` when its `state` is nonzero.
/// @param vbuffer Locked 8-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return 1, or 0 when `poly` is null, its `state` is 0 or it has no vertices.
int Draw_Polygon2D(POLYGON2D_TYP* poly, uint8_t* vbuffer, int lpitch);
/// Draws a polygon's outline into 16-bit memory, as Draw_Polygon2D() does.
/// @param poly The polygon; its `color` is a 16-bit pixel.
/// @param vbuffer Locked 16-bit memory, row 0.
/// @param lpitch Bytes per row.
/// @return 1, or 0 when `poly` is null, its `state` is 0 or it has no vertices.
int Draw_Polygon2D16(POLYGON2D_TYP* poly, uint8_t* vbuffer, int lpitch);
/// The box around a polygon's vertices, in coordinates relative to its origin; the box
/// always includes the origin itself.
/// @param poly The polygon.
/// @param min_x,max_x Receive the box's left and right.
/// @param min_y,max_y Receive the box's top and bottom.
/// @return 1, or 0 when `poly` is null or has no vertices (the outputs are untouched).
int Find_Bounding_Box_Poly2D(POLYGON2D_TYP* poly, float& min_x, float& max_x, float& min_y, float& max_y);
/// The length of (x, y), approximated without a square root: the larger component plus
/// about a third of the smaller (3, 4 gives 6).
/// @param x,y The components.
/// @return The approximate length.
int Fast_Distance_2D(int x, int y);
/// The length of (fx, fy, fz), approximated without a square root (3, 4, 0 gives 5).
/// @param fx,fy,fz The components.
/// @return The approximate length in whole units, rounded down.
float Fast_Distance_3D(float fx, float fy, float fz);

/// @}

/// @name Triangle and polygon fill
/// Solid triangles and convex polygons in locked memory.
///
/// The triangles are cut to the clip rectangle row by row; a triangle whose x or y are
/// all equal draws nothing. The flat-top and flat-bottom fillers the triangle functions
/// use are public too.
/// @{

/// Fills a triangle (edges in floating point), cut to the clip rectangle.
/// @param x1,y1 A corner.
/// @param x2,y2 A corner.
/// @param x3,y3 A corner.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Triangle_2D(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer, int mempitch);
/// Fills a triangle of 16-bit pixels, cut to the clip rectangle.
/// @param x1,y1 A corner.
/// @param x2,y2 A corner.
/// @param x3,y3 A corner.
/// @param color A 16-bit pixel.
/// @param dest_buffer Locked 16-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Triangle_2D16(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer,
                        int mempitch);
/// Fills a triangle with 16.16 fixed-point edges: faster, and its edges round to the
/// nearest pixel, so it can differ from Draw_Triangle_2D() by a pixel.
/// @param x1,y1 A corner.
/// @param x2,y2 A corner.
/// @param x3,y3 A corner.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_TriangleFP_2D(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer,
                        int mempitch);
/// Fills a triangle with a flat top: two corners on the top row, the third below.
/// @param x1,y1 A top corner.
/// @param x2,y2 The other top corner (`y2` is taken to equal `y1`).
/// @param x3,y3 The bottom corner.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Top_Tri(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer, int mempitch);
/// Fills a flat-topped triangle of 16-bit pixels.
/// @param x1,y1 A top corner.
/// @param x2,y2 The other top corner (`y2` is taken to equal `y1`).
/// @param x3,y3 The bottom corner.
/// @param color A 16-bit pixel.
/// @param _dest_buffer Locked 16-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Top_Tri16(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* _dest_buffer, int mempitch);
/// Fills a flat-topped triangle with fixed-point edges; draws nothing when it has no height.
/// @param x1,y1 A top corner.
/// @param x2,y2 The other top corner, on the same row.
/// @param x3,y3 The bottom corner.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Top_TriFP(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer, int mempitch);
/// Fills a triangle with a flat bottom: one corner on top, two on the bottom row.
/// @param x1,y1 The top corner.
/// @param x2,y2 A bottom corner (`y2` is taken to equal `y3`).
/// @param x3,y3 The other bottom corner.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Bottom_Tri(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer, int mempitch);
/// Fills a flat-bottomed triangle of 16-bit pixels.
/// @param x1,y1 The top corner.
/// @param x2,y2 A bottom corner (`y2` is taken to equal `y3`).
/// @param x3,y3 The other bottom corner.
/// @param color A 16-bit pixel.
/// @param _dest_buffer Locked 16-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Bottom_Tri16(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* _dest_buffer,
                       int mempitch);
/// Fills a flat-bottomed triangle with fixed-point edges; draws nothing when it has no
/// height.
/// @param x1,y1 The top corner.
/// @param x2,y2 A bottom corner, on the same row as the other.
/// @param x3,y3 The other bottom corner.
/// @param color A palette index.
/// @param dest_buffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Bottom_TriFP(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* dest_buffer,
                       int mempitch);
/// Fills a convex polygon, its vertices listed in either winding, cut to the clip
/// rectangle row by row. Its `state` is not looked at. The bottom row is left out: a
/// 4 × 4 square at (10, 10) fills rows 10 to 13.
/// @param poly The polygon, drawn in its `color`; one without vertices draws nothing.
/// @param vbuffer Locked 8-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Filled_Polygon2D(POLYGON2D_TYP* poly, uint8_t* vbuffer, int mempitch);
/// Fills a convex polygon with 16-bit pixels, as Draw_Filled_Polygon2D() does.
/// @param poly The polygon; its `color` is a 16-bit pixel.
/// @param _vbuffer Locked 16-bit memory, row 0.
/// @param mempitch Bytes per row.
void Draw_Filled_Polygon2D16(POLYGON2D_TYP* poly, uint8_t* _vbuffer, int mempitch);

/// @}

/// @}
