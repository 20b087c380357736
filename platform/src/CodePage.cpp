#include "omr/platform/CodePage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace omr::platform {
namespace {

constexpr char32_t kReplacementChar = 0xFFFD;
constexpr char kUnencodableByte = '?';
// U+FFFD in UTF-8, written for every byte sequence that is not CP932.
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
// Worst growth of CP932 -> UTF-8: a one-byte half-width katakana becomes three bytes.
constexpr std::size_t kMaxUtf8BytesPerCp932Byte = 3;

// ---------------------------------------------------------------------------------------------
// UTF-8 decoding shared by the conversions below.

struct Decoded {
  char32_t codePoint;
  std::size_t length;  // bytes consumed; for an invalid sequence its longest valid-looking prefix
  bool valid;
};

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the sequence at `pos`. An invalid sequence consumes the bytes that could still have
// started a valid one (at least one), so that each broken piece yields a single U+FFFD.
Decoded decodeUtf8(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1, true};

  std::size_t length = 0;
  char32_t codePoint = 0;
  unsigned char low = 0x80;   // allowed range of the second byte, which rules out overlong
  unsigned char high = 0xBF;  // forms, surrogates and values above U+10FFFF
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kReplacementChar, 1, false};
  }

  for (std::size_t i = 1; i < length; ++i) {
    if (pos + i >= text.size()) return {kReplacementChar, i, false};
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    const bool inRange = i == 1 ? (byte >= low && byte <= high) : isContinuation(byte);
    if (!inRange) return {kReplacementChar, i, false};
    codePoint = (codePoint << 6) | (byte & 0x3Fu);
  }
  return {codePoint, length, true};
}

void appendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string hexCodePoint(char32_t codePoint) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "U+%04X", static_cast<unsigned>(codePoint));
  return text.data();
}

std::string hexByte(unsigned char byte) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "0x%02X", static_cast<unsigned>(byte));
  return text.data();
}

// ---------------------------------------------------------------------------------------------
// CP932 structure and the mappings Windows adds on top of the converter.

bool isCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool isCp932TrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Windows' best-fit mappings for characters some iconv builds refuse: the JIS X 0208 code
// points that Windows renders with a different Unicode character. glibc's CP932 knows them
// already; this keeps the behaviour independent of the converter build.
struct BestFit {
  char32_t codePoint;
  std::string_view cp932;
};
constexpr std::array kBestFits{
    BestFit{0x301C, "\x81\x60"},  // WAVE DASH -> the tilde-like wave of 0x8160
    BestFit{0x2016, "\x81\x61"},  // DOUBLE VERTICAL LINE
    BestFit{0x2212, "\x81\x7C"},  // MINUS SIGN
    BestFit{0x2014, "\x81\x5C"},  // EM DASH
    BestFit{0x00A2, "\x81\x91"},  // CENT SIGN
    BestFit{0x00A3, "\x81\x92"},  // POUND SIGN
    BestFit{0x00AC, "\x81\xCA"},  // NOT SIGN
};

const BestFit* findBestFit(char32_t codePoint) {
  for (const BestFit& fit : kBestFits) {
    if (fit.codePoint == codePoint) return &fit;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// iconv descriptors, opened once per thread: an iconv_t must not be shared between threads, and
// opening one per call costs more than small conversions themselves.

class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t handle() const { return m_cd; }

 private:
  iconv_t m_cd;
};

Converter& cp932Decoder() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

Converter& cp932Encoder() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

// Output of a conversion, allocated once for the worst case so that refused sequences, however
// many, never make the conversion quadratic.
class Output {
 public:
  explicit Output(std::size_t capacity) : m_text(capacity, '\0') {}
  void append(std::string_view bytes) {
    m_text.replace(m_used, bytes.size(), bytes);
    m_used += bytes.size();
  }
  std::string take() && {
    m_text.resize(m_used);
    return std::move(m_text);
  }

  // One iconv pass over `input` from `pos`. Returns the input position where it stopped:
  // input.size() when everything converted, else the start of a sequence it refused.
  std::size_t convert(iconv_t cd, std::string_view input, std::size_t pos) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data() + pos);  // iconv's signature; nothing is written
    std::size_t inLeft = input.size() - pos;
    char* out = m_text.data() + m_used;
    std::size_t outLeft = m_text.size() - m_used;
    iconv(cd, &in, &inLeft, &out, &outLeft);
    m_used = static_cast<std::size_t>(out - m_text.data());
    return input.size() - inLeft;
  }

 private:
  std::string m_text;
  std::size_t m_used = 0;
};

// How many bytes of `cp932` at `pos` one replacement stands for: a lead byte takes its trail byte
// with it, but never a byte that cannot be a trail byte (such as a line end).
std::size_t invalidCp932Length(std::string_view cp932, std::size_t pos) {
  const bool pair = pos + 1 < cp932.size() &&
                    isCp932LeadByte(static_cast<unsigned char>(cp932[pos])) &&
                    isCp932TrailByte(static_cast<unsigned char>(cp932[pos + 1]));
  return pair ? 2 : 1;
}

Error converterMissing(const char* direction) {
  return Error{std::string("no iconv converter for ") + direction};
}

// Shared body of the strict and lossy decoders; `strict` stops at the first refused byte.
Result<std::string> decodeCp932(std::string_view cp932, bool strict) {
  Converter& converter = cp932Decoder();
  if (!converter.ok()) return converterMissing("CP932 to UTF-8");

  Output out(cp932.size() * kMaxUtf8BytesPerCp932Byte);
  std::size_t pos = 0;
  while (pos < cp932.size()) {
    pos = out.convert(converter.handle(), cp932, pos);
    if (pos == cp932.size()) break;
    if (strict) {
      return Error{"byte " + hexByte(static_cast<unsigned char>(cp932[pos])) + " at offset " +
                   std::to_string(pos) + " is not CP932"};
    }
    out.append(kReplacementUtf8);
    pos += invalidCp932Length(cp932, pos);
  }
  return std::move(out).take();
}

// Shared body of the strict and lossy encoders.
Result<std::string> encodeCp932(std::string_view utf8, bool strict) {
  Converter& converter = cp932Encoder();
  if (!converter.ok()) return converterMissing("UTF-8 to CP932");

  // CP932 never needs more bytes than UTF-8 for the same text, nor do '?' and best fits.
  Output out(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    pos = out.convert(converter.handle(), utf8, pos);
    if (pos == utf8.size()) break;
    const Decoded refused = decodeUtf8(utf8, pos);
    if (refused.valid) {
      if (const BestFit* fit = findBestFit(refused.codePoint)) {
        out.append(fit->cp932);
        pos += refused.length;
        continue;
      }
    }
    if (strict) {
      const std::string offset = " at offset " + std::to_string(pos);
      if (!refused.valid) return Error{"invalid UTF-8" + offset};
      return Error{hexCodePoint(refused.codePoint) + offset + " cannot be written in CP932"};
    }
    out.append(std::string_view(&kUnencodableByte, 1));
    pos += refused.length;
  }
  return std::move(out).take();
}

}  // namespace

Result<std::string> cp932ToUtf8(std::string_view cp932) { return decodeCp932(cp932, true); }

std::string cp932ToUtf8Lossy(std::string_view cp932) {
  Result<std::string> text = decodeCp932(cp932, false);
  return text.ok() ? std::move(text).value() : std::string();
}

Result<std::string> utf8ToCp932(std::string_view utf8) { return encodeCp932(utf8, true); }

std::string utf8ToCp932Lossy(std::string_view utf8) {
  Result<std::string> text = encodeCp932(utf8, false);
  return text.ok() ? std::move(text).value() : std::string();
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Decoded decoded = decodeUtf8(utf8, pos);
    pos += decoded.length;
    const char32_t codePoint = decoded.codePoint;
    if (codePoint < 0x10000) {
      out += static_cast<char16_t>(codePoint);
    } else {
      const char32_t offset = codePoint - 0x10000;
      out += static_cast<char16_t>(0xD800 + (offset >> 10));
      out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (std::size_t pos = 0; pos < utf16.size(); ++pos) {
    const char32_t unit = utf16[pos];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && pos + 1 < utf16.size() && utf16[pos + 1] >= 0xDC00 && utf16[pos + 1] <= 0xDFFF) {
      const char32_t next = utf16[++pos];
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
    } else if (high || low) {
      appendUtf8(out, kReplacementChar);  // a surrogate without its partner
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace omr::platform
