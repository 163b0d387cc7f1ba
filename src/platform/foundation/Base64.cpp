/*
 * Converts between bytes and Base64 text. Encoding takes three bytes at a time and pads the
 * remainder; decoding shifts six bits per character through an accumulator and emits each byte
 * once complete.
 */
#include "platform/foundation/Base64.h"

namespace platform {

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

template <typename Bytes>
std::string encodeBytes(const Bytes& in) {
    std::string out;
    // Four characters for each started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // The uint8_t casts stop a char above 127 from sign-extending over its neighbours.
        uint32_t n = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One byte left: "M" (0x4d) splits into 19 and 16, giving "TQ==".
    if (i + 1 == in.size()) {
        uint32_t n = uint8_t(in[i]) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        uint32_t n = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}
}  // namespace

std::string Base64::encode(const Data& data) { return encodeBytes(data); }
std::string Base64::encode(const std::string& bytes) { return encodeBytes(bytes); }

std::optional<Data> Base64::decode(const std::string& text) {
    Data out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        else return std::nullopt;
        // Old bits wrap out of the top harmlessly; the bits still needed are the lowest ones. Bits
        // short of a full byte at the end are dropped, as the last four of "TQ==" are.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((acc >> bits) & 0xff));
        }
    }
    return out;
}

}  // namespace platform
