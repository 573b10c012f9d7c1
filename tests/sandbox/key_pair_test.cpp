// Do keys survive their texts, and is a text that is no sound key refused?
#include "key_pair.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "base64.h"
#include "sandbox/test_server.h"

namespace sandboxtest {
namespace {

using sandbox::KeyPair;

std::string WhyRefused(const std::string& text) {
  try {
    KeyPair::FromPrivateText(text);
    return "taken";
  } catch (const std::runtime_error& error) {
    return error.what();
  }
}

TEST(KeyPairText, ReadBackGivesTheSameKey) {
  const KeyPair read = KeyPair::FromPrivateText(SharedKey().PrivateText());
  EXPECT_EQ(read.PublicText(), SharedKey().PublicText());
  EXPECT_EQ(read.PrivateText(), SharedKey().PrivateText());
}

TEST(KeyPairText, IsReadAsBareBase64Too) {
  std::string text = SharedKey().PrivateText();
  text.erase(0, text.find('\n') + 1);
  text.erase(text.find("-----END"));
  EXPECT_EQ(KeyPair::FromPrivateText(text).PublicText(), SharedKey().PublicText());
}

TEST(KeyPairText, IsPkcs8PemInLinesOf64) {
  EXPECT_THAT(SharedKey().PrivateText(), ::testing::StartsWith("-----BEGIN PRIVATE KEY-----\nMII"));
  EXPECT_THAT(SharedKey().PrivateText(), ::testing::EndsWith("\n-----END PRIVATE KEY-----\n"));
  EXPECT_EQ(SharedKey().PrivateText().find('\n', 28) - 28, 64u);
}

TEST(KeyPairText, OfThePublicHalfIsOneLineThatNamesRsaEncryption) {
  const std::string der = sandbox::DecodeBase64(SharedKey().PublicText()).value();
  EXPECT_NE(der.find("\x2A\x86\x48\x86\xF7\x0D\x01\x01\x01"), std::string::npos);
  EXPECT_EQ(SharedKey().PublicText().find_first_of("\r\n "), std::string::npos);
}

TEST(KeyPairText, ThatIsNoKeyIsRefusedInWords) {
  EXPECT_EQ(WhyRefused(""), "it is not base64");
  EXPECT_EQ(WhyRefused("%%%%"), "it is not base64");
  EXPECT_EQ(WhyRefused("AAAA"), "it is not an RSA private key in PKCS#8 form");
  EXPECT_EQ(WhyRefused(SharedKey().PublicText()), "it is not an RSA private key in PKCS#8 form");
  EXPECT_EQ(WhyRefused("-----BEGIN PRIVATE KEY-----\nAAAA\n"), "the line \"-----END PRIVATE KEY-----\" is missing");
}

TEST(KeyPairText, WithAChangedPrimeIsRefused) {
  std::string text = SharedKey().PrivateText();
  std::size_t middle = text.size() / 2;
  if (text[middle] == '\n') middle++;
  text[middle] = text[middle] == 'A' ? 'B' : 'A';
  EXPECT_EQ(WhyRefused(text), "its numbers do not belong together");
}

TEST(KeyPairText, OfTooLongAModulusIsRefused) {
  EXPECT_EQ(WhyRefused(KeyPair::Generate(2056).PrivateText()), "its modulus does not have 512 to 2048 bits");
}

TEST(KeyPairText, OfTooShortAModulusIsRefused) {
  EXPECT_EQ(WhyRefused(KeyPair::Generate(511).PrivateText()), "its modulus does not have 512 to 2048 bits");
}

TEST(KeyPairDecipher, OfAnotherLengthOrAboveTheModulusGivesNothing) {
  EXPECT_EQ(SharedKey().BlockSize(), 128u);
  EXPECT_FALSE(SharedKey().Decipher(std::string(127, '\0')).has_value());
  EXPECT_FALSE(SharedKey().Decipher(std::string(129, '\0')).has_value());
  EXPECT_FALSE(SharedKey().Decipher(std::string(128, '\xff')).has_value());
  EXPECT_EQ(SharedKey().Decipher(std::string(128, '\0')), std::string(128, '\0'));
}

TEST(StrictBase64, TakesTheVectorsOfRfc4648) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(sandbox::EncodeBase64(bytes), text);
    EXPECT_EQ(sandbox::DecodeBase64(text), std::string(bytes));
  }
}

TEST(StrictBase64, TakesNothingButTheOneEncoding) {
  for (const char* text :
       {"Z", "Zg", "Zg=", "Zg==\n", "Z g==", "Zh==", "Zm9=", "Zg==Zg==", "Zg=x", "====", "Zm9v-_", "Zm9v="}) {
    EXPECT_FALSE(sandbox::DecodeBase64(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace sandboxtest
