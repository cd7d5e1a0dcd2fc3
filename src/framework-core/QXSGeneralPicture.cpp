// Picture codecs of the general routines: BMP read and written here, JPEG through libjpeg.
#include "QXSGeneral.h"
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

namespace {

// Pictures larger than this are refused rather than allocated.
constexpr qint64 MaxPixels = 100'000'000;

// Pixels holds Width * Height * 3 bytes without row padding, the layout that the bitmap and JPEG
// halves exchange.
struct TRgbImage {
  int Width = 0;
  int Height = 0;
  QByteArray Pixels;  // rows from the top, 3 bytes (R, G, B) per pixel
};

[[noreturn]] void InvalidBitmap() { throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid")); }

// Assembles little-endian values byte by byte, so neither the machine's byte order nor alignment
// matters. Bounds are the caller's duty.
quint32 U32(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }
quint16 U16(const uchar* p) { return quint16(p[0] | p[1] << 8); }
void Put32(uchar* p, quint32 v)
{
  p[0] = uchar(v);
  p[1] = uchar(v >> 8);
  p[2] = uchar(v >> 16);
  p[3] = uchar(v >> 24);
}
void Put16(uchar* p, quint16 v)
{
  p[0] = uchar(v);
  p[1] = uchar(v >> 8);
}

// One colour channel of a 16- or 32-bit pixel, located by its mask. Mask 0x03E0 gives Shift 5 and
// Bits 5; pixel 0x0200 then holds 16, which Value scales to 16 * 255 / 31 = 131. A zero mask
// leaves Bits at 0, and the channel reads as 0.
struct TChannel {
  quint32 Mask = 0;
  int Shift = 0;
  int Bits = 0;
  explicit TChannel(quint32 M = 0) : Mask(M)
  {
    if (!M)
      return;
    while (!((M >> Shift) & 1))
      ++Shift;
    while (Shift + Bits < 32 && ((M >> (Shift + Bits)) & 1))
      ++Bits;
  }
  uchar Value(quint32 Pixel) const
  {
    if (!Bits)
      return 0;
    // 64 bits wide, because a channel of up to 32 bits is multiplied by 255.
    const quint64 v = (Pixel & Mask) >> Shift;
    const quint64 max = (quint64(1) << Bits) - 1;
    return uchar(v * 255 / max);
  }
};

// Palette indices of an RLE-compressed bitmap, rows from the bottom.
QByteArray DecodeRLE(const uchar* Src, qint64 Size, int Width, int Height, bool Four)
{
  // Pixels that the data jumps over or never reaches keep index 0.
  QByteArray idx(qsizetype(Width) * Height, '\0');
  uchar* out = reinterpret_cast<uchar*>(idx.data());
  qint64 p = 0;
  int x = 0, y = 0;
  // x advances even past the right edge, so surplus pixels of a row are dropped instead of
  // wrapping onto the next one.
  auto put = [&](uchar v) {
    if (x < Width && y < Height)
      out[qsizetype(y) * Width + x] = v;
    ++x;
  };
  // Data that stops between steps ends the decoding without an error; only a literal run cut short
  // is refused.
  while (p + 1 < Size && y < Height) {
    const uchar count = Src[p], value = Src[p + 1];
    p += 2;
    if (count) {
      // A run repeats its value; with 4 bits the two halves alternate, high one first, so count 5
      // with 0x12 gives 1 2 1 2 1.
      for (int i = 0; i < count; ++i)
        put(Four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (p + 1 >= Size)
        break;
      // Moves the position right and, as rows count from the bottom, up.
      x += Src[p];
      y += Src[p + 1];
      p += 2;
    } else {
      // Literal pixels, padded to an even number of bytes: 5 four-bit pixels take 3 bytes, and p
      // moves on by 4.
      const int n = value;
      const qint64 bytes = Four ? (n + 1) / 2 : n;
      if (p + bytes > Size)
        InvalidBitmap();
      for (int i = 0; i < n; ++i)
        put(Four ? ((i & 1) ? Src[p + i / 2] & 0x0F : Src[p + i / 2] >> 4) : Src[p + i]);
      p += (bytes + 1) & ~qint64(1);
    }
  }
  return idx;
}

// Turns a bitmap file into top-down RGB rows, or throws EInvalidGraphic. Offsets into d count from
// the start of the file: 14 bytes of file header, then the info header, any separate masks and the
// palette; the pixels are found through offBits alone.
TRgbImage DecodeBitmap(const QByteArray& Data)
{
  const uchar* d = reinterpret_cast<const uchar*>(Data.constData());
  const qint64 size = Data.size();
  // 26 is the 14-byte file header plus the smallest info header accepted, 12 bytes.
  if (size < 26 || d[0] != 'B' || d[1] != 'M')
    InvalidBitmap();
  const quint32 offBits = U32(d + 10);
  const quint32 hdrSize = U32(d + 14);
  const bool core = hdrSize == 12;
  if ((!core && hdrSize < 40) || 14 + qint64(hdrSize) > size)
    InvalidBitmap();
  qint64 width, height;
  int bpp;
  quint32 compression = 0, clrUsed = 0;
  if (core) {
    width = U16(d + 18);
    height = qint16(U16(d + 20));
    bpp = U16(d + 24);
  } else {
    width = qint32(U32(d + 18));
    height = qint32(U32(d + 22));
    bpp = U16(d + 28);
    compression = U32(d + 30);
    clrUsed = U32(d + 46);
  }
  // A negative height marks rows stored from the top. The 64-bit type lets even the smallest
  // 32-bit value be negated, and keeps width * height below from overflowing.
  const bool topDown = height < 0;
  if (topDown)
    height = -height;
  if (width <= 0 || height <= 0 || width * height > MaxPixels)
    InvalidBitmap();

  // Channel masks: in the header from version 4 on, else after it; defaults otherwise.
  quint32 masks[3] = {0, 0, 0};
  qint64 paletteAt = 14 + qint64(hdrSize);
  if (compression == 3 || compression == 6) {
    const qint64 at = hdrSize >= 52 ? 54 : paletteAt;
    if (at + 12 > size)
      InvalidBitmap();
    for (int i = 0; i < 3; ++i)
      masks[i] = U32(d + at + 4 * i);
    // With compression 6 a fourth mask follows the three, so the palette starts 16 bytes later
    // instead of 12; that mask is not used.
    if (hdrSize < 52)
      paletteAt += compression == 6 ? 16 : 12;
  } else if (compression == 0 && bpp == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (compression == 0 && bpp == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0xFF00;
    masks[2] = 0xFF;
  }

  // Palette.
  uchar palette[256][3] = {};
  if (bpp == 1 || bpp == 4 || bpp == 8) {
    const int entry = core ? 3 : 4;
    // clrUsed 0 means a full table, such as 1 << 4 = 16 entries. The count is then cut to what the
    // file holds; entries left unfilled stay black, and with 256 slots no pixel index can fall
    // outside.
    qint64 count = clrUsed ? qMin<qint64>(clrUsed, 256) : (1 << bpp);
    count = qMin<qint64>(count, (size - paletteAt) / entry);
    for (qint64 i = 0; i < count; ++i) {
      const uchar* e = d + paletteAt + i * entry;
      // The file stores blue, green, red; the palette here is red, green, blue.
      palette[i][0] = e[2];
      palette[i][1] = e[1];
      palette[i][2] = e[0];
    }
  } else if (bpp != 16 && bpp != 24 && bpp != 32) {
    InvalidBitmap();
  }
  if (offBits >= size)
    InvalidBitmap();
  const uchar* bits = d + offBits;
  const qint64 available = size - offBits;

  TRgbImage img;
  img.Width = int(width);
  img.Height = int(height);
  img.Pixels.resize(qsizetype(width * height * 3));
  uchar* out = reinterpret_cast<uchar*>(img.Pixels.data());
  // In a bottom-up picture of 3 rows, file row 0 lands in output row 2.
  auto rowOut = [&](qint64 fileRow) {
    const qint64 y = topDown ? fileRow : height - 1 - fileRow;
    return out + y * width * 3;
  };

  if (compression == 1 || compression == 2) {
    const bool four = compression == 2;
    if (topDown || bpp != (four ? 4 : 8))
      InvalidBitmap();
    const QByteArray idx = DecodeRLE(bits, available, int(width), int(height), four);
    for (qint64 r = 0; r < height; ++r) {
      uchar* o = rowOut(r);
      const uchar* in = reinterpret_cast<const uchar*>(idx.constData()) + r * width;
      for (qint64 x = 0; x < width; ++x, o += 3)
        std::memcpy(o, palette[in[x]], 3);
    }
    return img;
  }
  if (compression != 0 && compression != 3 && compression != 6)
    InvalidBitmap();

  // Rows are padded to 4 bytes: 5 pixels of 24 bits make (120 + 31) / 32 * 4 = 16 bytes. The size
  // test that follows covers all rows at once, and the loops below rely on it without checking
  // again.
  const qint64 stride = (width * bpp + 31) / 32 * 4;
  if (stride * height > available)
    InvalidBitmap();
  const TChannel ch[3] = {TChannel(masks[0]), TChannel(masks[1]), TChannel(masks[2])};
  for (qint64 r = 0; r < height; ++r) {
    const uchar* in = bits + r * stride;
    uchar* o = rowOut(r);
    for (qint64 x = 0; x < width; ++x, o += 3) {
      switch (bpp) {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, bit 5.
      case 1: std::memcpy(o, palette[(in[x >> 3] >> (7 - (x & 7))) & 1], 3); break;
      case 4: std::memcpy(o, palette[(x & 1) ? in[x >> 1] & 0x0F : in[x >> 1] >> 4], 3); break;
      case 8: std::memcpy(o, palette[in[x]], 3); break;
      case 24:
        o[0] = in[3 * x + 2];
        o[1] = in[3 * x + 1];
        o[2] = in[3 * x];
        break;
      default: {
        const quint32 px = bpp == 16 ? U16(in + 2 * x) : U32(in + 4 * x);
        for (int c = 0; c < 3; ++c)
          o[c] = ch[c].Value(px);
      }
      }
    }
  }
  return img;
}

// Writes 24-bit rows from the bottom up, which the positive height announces. The buffer starts
// zeroed, so row padding and the header fields not set here, compression among them, are 0.
QByteArray EncodeBitmap(const TRgbImage& Img)
{
  const qint64 stride = (qint64(Img.Width) * 24 + 31) / 32 * 4;
  const qint64 dataSize = stride * Img.Height;
  QByteArray out(qsizetype(54 + dataSize), '\0');
  uchar* d = reinterpret_cast<uchar*>(out.data());
  d[0] = 'B';
  d[1] = 'M';
  Put32(d + 2, quint32(out.size()));
  // Pixels begin after the 14-byte file header and the 40-byte info header.
  Put32(d + 10, 54);
  Put32(d + 14, 40);
  Put32(d + 18, quint32(Img.Width));
  Put32(d + 22, quint32(Img.Height));
  Put16(d + 26, 1);
  Put16(d + 28, 24);
  Put32(d + 34, quint32(dataSize));
  const uchar* in = reinterpret_cast<const uchar*>(Img.Pixels.constData());
  for (qint64 y = 0; y < Img.Height; ++y) {
    uchar* o = d + 54 + (Img.Height - 1 - y) * stride;
    const uchar* p = in + y * Img.Width * 3;
    for (qint64 x = 0; x < Img.Width; ++x) {
      o[3 * x] = p[3 * x + 2];
      o[3 * x + 1] = p[3 * x + 1];
      o[3 * x + 2] = p[3 * x];
    }
  }
  return out;
}

// libjpeg reports fatal errors through error_exit; it must not return, so it jumps
// back to the call that started the work. Only plain C data live in those frames.
struct TJpegError {
  // Pub must stay the first member: JpegErrorExit casts libjpeg's pointer to it back to
  // TJpegError.
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr Info)
{
  // The text is formatted before the jump, because the code jumped to destroys Info.
  auto* err = reinterpret_cast<TJpegError*>(Info->err);
  (*Info->err->format_message)(Info, err->Message);
  std::longjmp(err->Jump, 1);
}

// Replaces libjpeg's default, which prints to stderr; warnings are dropped and the work goes on.
void JpegSilent(j_common_ptr) {}

// Both pointers start null, so the error path can free them whatever stage was reached. After
// success Row is already freed and the caller must free Pixels.
struct TJpegDecoded {
  unsigned char* Pixels = nullptr;  // malloc'd RGB rows
  unsigned char* Row = nullptr;  // malloc'd scanline
  int Width = 0;
  int Height = 0;
};

bool DecodeJpegC(const unsigned char* Data, unsigned long Size, TJpegDecoded* Out, TJpegError* Err)
{
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&Err->Pub);
  Err->Pub.error_exit = JpegErrorExit;
  Err->Pub.output_message = JpegSilent;
  Err->Message[0] = 0;
  // Entered a second time through longjmp. The buffers hang on Out, in the caller's frame, because
  // locals changed after setjmp would have no reliable value here.
  if (setjmp(Err->Jump)) {
    jpeg_destroy_decompress(&info);
    std::free(Out->Row);
    std::free(Out->Pixels);
    Out->Row = Out->Pixels = nullptr;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, Data, Size);
  jpeg_read_header(&info, TRUE);
  // The header already gives the size, so an oversized picture is refused before any pixel memory
  // is allocated, and Out holds nothing to free yet.
  if (qint64(info.image_width) * info.image_height > MaxPixels || info.image_width == 0 || info.image_height == 0) {
    std::snprintf(Err->Message, sizeof Err->Message, "Picture too large");
    jpeg_destroy_decompress(&info);
    return false;
  }
  // libjpeg does not convert CMYK or YCCK to RGB, so it is asked for CMYK and the loop below does
  // the rest.
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  const int w = int(info.output_width), h = int(info.output_height), comps = info.output_components;
  Out->Width = w;
  Out->Height = h;
  Out->Pixels = static_cast<unsigned char*>(std::malloc(size_t(w) * size_t(h) * 3));
  Out->Row = static_cast<unsigned char*>(std::malloc(size_t(w) * size_t(comps)));
  unsigned char* const row = Out->Row;
  if (!Out->Pixels || !row) {
    std::snprintf(Err->Message, sizeof Err->Message, "Out of memory");
    // Jumps to the shared cleanup above, which copes with either pointer being null.
    std::longjmp(Err->Jump, 1);
  }
  // Adobe writes CMYK inverted; the usual reading of such files.
  const bool inverted = info.saw_Adobe_marker;
  while (info.output_scanline < info.output_height) {
    // Taken before the read, since jpeg_read_scanlines advances output_scanline.
    const int y = int(info.output_scanline);
    JSAMPROW rows[1] = {row};
    jpeg_read_scanlines(&info, rows, 1);
    unsigned char* o = Out->Pixels + size_t(y) * size_t(w) * 3;
    if (comps == 3) {
      std::memcpy(o, row, size_t(w) * 3);
    } else if (comps == 4) {
      for (int x = 0; x < w; ++x) {
        int c = row[4 * x], m = row[4 * x + 1], yy = row[4 * x + 2], k = row[4 * x + 3];
        // After this step 255 means no ink in both variants, so colour times black gives the light
        // left: c = 200 with k = 128 makes red 200 * 128 / 255 = 100.
        if (!inverted) {
          c = 255 - c;
          m = 255 - m;
          yy = 255 - yy;
          k = 255 - k;
        }
        o[3 * x] = (unsigned char)(c * k / 255);
        o[3 * x + 1] = (unsigned char)(m * k / 255);
        o[3 * x + 2] = (unsigned char)(yy * k / 255);
      }
    } else {
      for (int x = 0; x < w; ++x)
        o[3 * x] = o[3 * x + 1] = o[3 * x + 2] = row[size_t(x) * size_t(comps)];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::free(Out->Row);
  Out->Row = nullptr;
  return true;
}

// Compressed data gathered in one growing malloc'd buffer that the caller frees.
struct TJpegMemDest {
  // First member for the same reason as in TJpegError: the callbacks cast Info->dest back to this
  // type.
  jpeg_destination_mgr Pub;
  unsigned char* Buffer = nullptr;
  size_t Capacity = 0;
  size_t Length = 0;
};

// Called from jpeg_start_compress. A failed allocation leaves through error_exit, which jumps to
// EncodeJpegC and does not come back.
void MemDestInit(j_compress_ptr Info)
{
  auto* d = reinterpret_cast<TJpegMemDest*>(Info->dest);
  d->Capacity = 65536;
  d->Buffer = static_cast<unsigned char*>(std::malloc(d->Capacity));
  if (!d->Buffer) {
    Info->err->msg_code = JERR_OUT_OF_MEMORY;
    (*Info->err->error_exit)(reinterpret_cast<j_common_ptr>(Info));
  }
  d->Pub.next_output_byte = d->Buffer;
  d->Pub.free_in_buffer = d->Capacity;
}

// Called when the buffer is full; all of it counts as written. From 65,536 bytes it grows to
// 131,072, and writing resumes at offset 65,536 with 65,536 free. Capacity is doubled last because
// the lines before it need the old value.
boolean MemDestGrow(j_compress_ptr Info)
{
  auto* d = reinterpret_cast<TJpegMemDest*>(Info->dest);
  // Kept apart from d->Buffer: a failed realloc leaves the old block alive, and EncodeJpegC's
  // error path still has to free it.
  auto* grown = static_cast<unsigned char*>(std::realloc(d->Buffer, d->Capacity * 2));
  if (!grown) {
    Info->err->msg_code = JERR_OUT_OF_MEMORY;
    (*Info->err->error_exit)(reinterpret_cast<j_common_ptr>(Info));
  }
  d->Buffer = grown;
  d->Pub.next_output_byte = grown + d->Capacity;
  d->Pub.free_in_buffer = d->Capacity;
  d->Capacity *= 2;
  return TRUE;
}

void MemDestTerm(j_compress_ptr Info)
{
  auto* d = reinterpret_cast<TJpegMemDest*>(Info->dest);
  // With 131,072 bytes of capacity and 1,072 still free, Length is 130,000.
  d->Length = d->Capacity - d->Pub.free_in_buffer;
}

// On success Dest->Buffer belongs to the caller; on failure it is freed here and null, and
// Err->Message holds the reason.
bool EncodeJpegC(const unsigned char* Pixels, int Width, int Height, TJpegMemDest* Dest, TJpegError* Err)
{
  jpeg_compress_struct info;
  info.err = jpeg_std_error(&Err->Pub);
  Err->Pub.error_exit = JpegErrorExit;
  Err->Pub.output_message = JpegSilent;
  Err->Message[0] = 0;
  if (setjmp(Err->Jump)) {
    jpeg_destroy_compress(&info);
    std::free(Dest->Buffer);
    Dest->Buffer = nullptr;
    return false;
  }
  jpeg_create_compress(&info);
  Dest->Pub.init_destination = MemDestInit;
  Dest->Pub.empty_output_buffer = MemDestGrow;
  Dest->Pub.term_destination = MemDestTerm;
  info.dest = &Dest->Pub;
  info.image_width = JDIMENSION(Width);
  info.image_height = JDIMENSION(Height);
  // Both must be set before jpeg_set_defaults, which chooses the file's colour space from the
  // input's.
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);  // the library's default quality
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {const_cast<unsigned char*>(Pixels) + size_t(info.next_scanline) * size_t(Width) * 3};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// Called only after the C function has returned, so the exception does not unwind through
// libjpeg's frames.
[[noreturn]] void JpegFailed(const TJpegError& Err)
{
  throw EInvalidGraphic(QStringLiteral("JPEG error: %1").arg(QString::fromLocal8Bit(Err.Message)));
}

}  // namespace

QByteArray BitmapToJPEG(const QByteArray& Bitmap)
{
  const TRgbImage img = DecodeBitmap(Bitmap);
  TJpegError err;
  TJpegMemDest dest;
  if (!EncodeJpegC(reinterpret_cast<const unsigned char*>(img.Pixels.constData()), img.Width, img.Height, &dest, &err))
    JpegFailed(err);
  // Copies the bytes, so the malloc'd buffer can be freed right after.
  QByteArray r(reinterpret_cast<const char*>(dest.Buffer), qsizetype(dest.Length));
  std::free(dest.Buffer);
  return r;
}

// The result is a 24-bit bitmap whatever the JPEG's colour space; grey and CMYK pictures come out
// of DecodeJpegC as RGB too.
QByteArray JPEGToBitmap(const QByteArray& JPEG)
{
  if (JPEG.isEmpty())
    throw EInvalidGraphic(QStringLiteral("JPEG error: empty picture"));
  TJpegError err;
  TJpegDecoded dec;
  if (!DecodeJpegC(reinterpret_cast<const unsigned char*>(JPEG.constData()), (unsigned long)JPEG.size(), &dec, &err))
    JpegFailed(err);
  TRgbImage img;
  img.Width = dec.Width;
  img.Height = dec.Height;
  img.Pixels = QByteArray(reinterpret_cast<const char*>(dec.Pixels), qsizetype(dec.Width) * dec.Height * 3);
  std::free(dec.Pixels);
  return EncodeBitmap(img);
}
