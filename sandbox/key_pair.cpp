#include "key_pair.h"

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include <stdexcept>

#include "base64.h"
#include "wipe.h"

namespace sandbox {
namespace {

constexpr std::string_view pemBegin = "-----BEGIN PRIVATE KEY-----";
constexpr std::string_view pemEnd = "-----END PRIVATE KEY-----";
// Characters; a modulus of 2048 bits takes some 1700. A text within it never grows and so leaves no copy behind.
constexpr std::size_t longestText = 4096;
constexpr std::string_view whiteSpace = " \t\r\n";

std::string WithoutWhiteSpace(std::string_view text) {
  std::string packed;
  packed.reserve(text.size());
  for (char c : text) {
    if (whiteSpace.find(c) == std::string_view::npos) packed.push_back(c);
  }
  return packed;
}

std::string_view InsidePem(std::string_view text) {
  const std::size_t begin = text.find(pemBegin);
  if (begin == std::string_view::npos) return text;
  text.remove_prefix(begin + pemBegin.size());
  const std::size_t end = text.find(pemEnd);
  if (end == std::string_view::npos) throw std::runtime_error("the line \"" + std::string(pemEnd) + "\" is missing");
  return text.substr(0, end);
}

}  // namespace

struct KeyPair::Keys {
  CryptoPP::RSA::PrivateKey privateKey;
  CryptoPP::AutoSeededRandomPool random;
};

KeyPair::KeyPair(std::unique_ptr<Keys> made) : keys(std::move(made)) {}
KeyPair::KeyPair(KeyPair&&) noexcept = default;
KeyPair& KeyPair::operator=(KeyPair&&) noexcept = default;
KeyPair::~KeyPair() = default;

KeyPair KeyPair::Generate(unsigned bits) {
  auto made = std::make_unique<Keys>();
  made->privateKey.Initialize(made->random, bits, 65537);
  return KeyPair(std::move(made));
}

KeyPair KeyPair::FromPrivateText(std::string_view text) {
  std::string packed = WithoutWhiteSpace(InsidePem(text));
  const WipedAtEnd packedWiped(packed);
  std::optional<std::string> der = DecodeBase64(packed);
  if (!der || der->empty()) throw std::runtime_error("it is not base64");
  const WipedAtEnd derWiped(*der);
  auto read = std::make_unique<Keys>();
  try {
    CryptoPP::StringSource source(*der, true);
    read->privateKey.Load(source);
  } catch (const CryptoPP::Exception&) {
    throw std::runtime_error("it is not an RSA private key in PKCS#8 form");
  }
  const unsigned bits = read->privateKey.GetModulus().BitCount();
  if (bits < 512 || bits > 2048) throw std::runtime_error("its modulus does not have 512 to 2048 bits");
  const unsigned consistencyAndPrimes = 2;
  if (!read->privateKey.Validate(read->random, consistencyAndPrimes)) {
    throw std::runtime_error("its numbers do not belong together");
  }
  return KeyPair(std::move(read));
}

std::string KeyPair::PrivateText() const {
  std::string der;
  const WipedAtEnd derWiped(der);
  der.reserve(longestText);
  CryptoPP::StringSink derSink(der);
  keys->privateKey.Save(derSink);
  std::string lines;
  lines.reserve(longestText);
  lines.append(pemBegin).append("\n");
  const bool lineBreaks = true;
  CryptoPP::StringSource source(der, true,
                                new CryptoPP::Base64Encoder(new CryptoPP::StringSink(lines), lineBreaks, 64));
  lines.append(pemEnd).append("\n");
  return lines;
}

std::string KeyPair::PublicText() const {
  std::string der;
  CryptoPP::StringSink sink(der);
  CryptoPP::RSA::PublicKey(keys->privateKey).Save(sink);
  return EncodeBase64(der);
}

std::size_t KeyPair::BlockSize() const {
  return keys->privateKey.GetModulus().ByteCount();
}

std::optional<std::string> KeyPair::Decipher(std::string_view block) const {
  if (block.size() != BlockSize()) return std::nullopt;
  const CryptoPP::Integer number(reinterpret_cast<const unsigned char*>(block.data()), block.size());
  if (number >= keys->privateKey.GetModulus()) return std::nullopt;
  const CryptoPP::Integer plain = keys->privateKey.CalculateInverse(keys->random, number);
  std::string bytes(block.size(), '\0');
  plain.Encode(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
  return bytes;
}

}  // namespace sandbox
