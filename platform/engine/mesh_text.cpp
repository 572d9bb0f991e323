// The direct reader of mesh files. It takes exactly the form the general reading accepts without a
// problem: one object with any of the mesh's keys once each, vertices as lists of numbers of the
// right length, indices and sub-mesh ranges as non-negative integers, colours as a general colour
// value. Numbers become floats as the general reading makes them: integers converted straight,
// others through the nearest double.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/asset_text_reader.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/mesh.h"

namespace vowline::engine {
namespace {

class MeshTextReader {
 public:
  explicit MeshTextReader(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

  bool ReadMesh(Mesh& out) {
    unsigned seen = 0;
    if (!Take('{')) return false;
    if (Peek() == '}') return Finish(++_p);
    for (;;) {
      std::string_view key;
      if (!ReadKey(key) || !Take(':')) return false;
      const unsigned bit = KeyBit(key);
      if (bit == 0 || (seen & bit) != 0) return false;
      seen |= bit;
      bool ok = false;
      switch (bit) {
        case 1:
          ok = ReadVectors<3>(out.positions);
          break;
        case 2:
          ok = ReadVectors<3>(out.normals);
          break;
        case 4:
          ok = ReadVectors<2>(out.uvs);
          break;
        case 8:
          ok = ReadColors(out.colors);
          break;
        case 16:
          ok = ReadIndices(out.indices);
          break;
        default:
          ok = ReadSubMeshes(out.subMeshes);
          break;
      }
      if (!ok) return false;
      const char next = Peek();
      ++_p;
      if (next == '}') return Finish(_p);
      if (next != ',') return false;
    }
  }

 private:
  static unsigned KeyBit(std::string_view key) {
    if (key == "positions") return 1;
    if (key == "normals") return 2;
    if (key == "uvs") return 4;
    if (key == "colors") return 8;
    if (key == "indices") return 16;
    if (key == "subMeshes") return 32;
    return 0;
  }

  bool Finish(const char* at) {
    _p = at;
    return Peek() == '\0' && _p == _end;
  }

  // The next character past white space, or '\0' at the end.
  char Peek() {
    _p = SkipJsonSpace(_p, _end);
    return _p < _end ? *_p : '\0';
  }

  bool Take(char c) {
    if (Peek() != c) return false;
    ++_p;
    return true;
  }

  // A string without escapes, which is all a key or colour here needs; anything else goes the
  // general way.
  bool ReadKey(std::string_view& out) {
    if (!Take('"')) return false;
    const char* start = _p;
    while (_p < _end && *_p != '"') {
      if (*_p == '\\' || static_cast<unsigned char>(*_p) < 0x20) return false;
      ++_p;
    }
    if (_p == _end) return false;
    out = std::string_view(start, static_cast<std::size_t>(_p - start));
    ++_p;
    return true;
  }

  // One JSON number token; `integer` when it has no fraction or exponent.
  bool NumberToken(std::string_view& out, bool& integer) {
    Peek();
    const char* start = _p;
    const char* q = ScanJsonNumber(_p, _end, integer);
    if (!q) return false;
    out = std::string_view(start, static_cast<std::size_t>(q - start));
    _p = q;
    return true;
  }

  bool ReadFloat(float& out) {
    std::string_view token;
    bool integer = false;
    if (!NumberToken(token, integer)) return false;
    const char* first = token.data();
    const char* last = first + token.size();
    if (integer) {
      if (token.front() == '-') {
        std::int64_t v = 0;
        if (std::from_chars(first, last, v).ec != std::errc()) return false;
        out = static_cast<float>(v);
      } else {
        std::uint64_t v = 0;
        if (std::from_chars(first, last, v).ec != std::errc()) return false;
        out = static_cast<float>(v);
      }
      return true;
    }
    if (FastDecimal(token, out)) return true;
    double d = 0.0;
    const auto result = std::from_chars(first, last, d);
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(d) ||
        std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  // A plain decimal ("-12.375") of at most 15 digits, whose digits and power of ten are both exact
  // doubles: their quotient is then the correctly rounded value, the one a full conversion gives.
  static bool FastDecimal(std::string_view token, float& out) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = token.front() == '-' ? 1 : 0;
    std::uint64_t digits = 0;
    int count = 0;
    int fraction = -1;
    for (; i < token.size(); ++i) {
      const char c = token[i];
      if (c == '.') {
        fraction = 0;
        continue;
      }
      if (c < '0' || c > '9' || ++count > 15) return false;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (fraction >= 0) ++fraction;
    }
    if (fraction < 0) return false;
    const double value = static_cast<double>(digits) / kPowers[fraction];
    out = static_cast<float>(token.front() == '-' ? -value : value);
    return true;
  }

  bool ReadUnsigned(std::uint32_t& out) {
    std::string_view token;
    bool integer = false;
    if (!NumberToken(token, integer) || !integer || token.front() == '-' || token.size() > 10) return false;
    std::uint64_t value = 0;
    for (const char c : token) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > std::numeric_limits<std::uint32_t>::max()) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
  }

  // "[" item ("," item)* "]" or "[]".
  template <typename ReadItem>
  bool ReadList(ReadItem&& item) {
    if (!Take('[')) return false;
    if (Peek() == ']') {
      ++_p;
      return true;
    }
    for (;;) {
      if (!item()) return false;
      const char next = Peek();
      ++_p;
      if (next == ']') return true;
      if (next != ',') return false;
    }
  }

  template <int N, typename V>
  bool ReadVectors(std::vector<V>& out) {
    out.clear();
    return ReadList([&] {
      V v{0.0f};
      int count = 0;
      if (!ReadFloats(&v[0], N, count) || count != N) return false;
      out.push_back(v);
      return true;
    });
  }

  // A list of at most `most` numbers into `out`, and how many there were.
  bool ReadFloats(float* out, int most, int& count) {
    count = 0;
    return ReadList([&] {
      if (count == most) return false;
      return ReadFloat(out[count++]);
    });
  }

  bool ReadIndices(std::vector<std::uint32_t>& out) {
    out.clear();
    return ReadList([&] {
      std::uint32_t i = 0;
      if (!ReadUnsigned(i)) return false;
      out.push_back(i);
      return true;
    });
  }

  bool ReadColors(std::vector<Color>& out) {
    out.clear();
    return ReadList([&] {
      // Colours take the field reader's forms, "#RRGGBB[AA]" or 3 to 4 numbers.
      Json value;
      if (Peek() == '"') {
        std::string_view text;
        if (!ReadKey(text)) return false;
        value = std::string(text);
      } else {
        float f[4];
        int count = 0;
        if (!ReadFloats(f, 4, count) || count < 3) return false;
        value = Json::array();
        for (int i = 0; i < count; ++i) value.push_back(f[i]);
      }
      Color c;
      FieldContext ctx;
      std::string problem;
      if (!FieldCodec<Color>::Read(value, c, ctx, problem)) return false;
      out.push_back(c);
      return true;
    });
  }

  bool ReadSubMeshes(std::vector<SubMesh>& out) {
    out.clear();
    return ReadList([&] {
      SubMesh s;
      unsigned seen = 0;
      if (!Take('{')) return false;
      if (Peek() == '}') {
        ++_p;
        out.push_back(s);
        return true;
      }
      for (;;) {
        std::string_view key;
        if (!ReadKey(key) || !Take(':')) return false;
        const unsigned bit = key == "indexStart" ? 1u : key == "indexCount" ? 2u : 0u;
        if (bit == 0 || (seen & bit) != 0) return false;
        seen |= bit;
        if (!ReadUnsigned(bit == 1 ? s.indexStart : s.indexCount)) return false;
        const char next = Peek();
        ++_p;
        if (next == '}') break;
        if (next != ',') return false;
      }
      out.push_back(s);
      return true;
    });
  }

  const char* _p;
  const char* _end;
};

}  // namespace

bool AssetTextReader<Mesh>::Read(std::string_view text, Mesh& out) {
  Mesh mesh;
  if (!MeshTextReader(text).ReadMesh(mesh)) return false;
  out = std::move(mesh);
  return true;
}

}  // namespace vowline::engine
