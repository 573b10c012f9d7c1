// Are URLs taken apart, written back and resolved as RFC 3986 says?
#include "transport/http_url.h"

#include "transport_fixture.h"

namespace kest::testing {
namespace {

std::string PathPart(const HttpUrl& url) {
  String text;
  url.AppendPathPart(text);
  return Plain(text);
}

std::string Absolute(const HttpUrl& url) {
  String text;
  url.AppendAbsolute(text);
  return Plain(text);
}

std::string Merged(const char* base, const char* reference) {
  HttpUrl url = HttpUrl::Parse(base);
  url.Merge(HttpUrl::Parse(reference));
  return Absolute(url);
}

TEST(HttpUrl, DefaultHasTheSchemeHttpAndNothingElse) {
  const HttpUrl url;
  EXPECT_EQ(Plain(url.scheme), "http");
  EXPECT_EQ(url.port, 0);
  EXPECT_TRUE(url.host.IsEmpty() && url.user.IsEmpty() && url.password.IsEmpty() && url.path.IsEmpty());
}

TEST(HttpUrl, ParseTakesEveryPartApart) {
  const HttpUrl url = HttpUrl::Parse("http://user:pass:word@host:8080/a;b/c;p=1;q?x=/?#f#?");
  EXPECT_EQ(Plain(url.scheme), "http");
  EXPECT_EQ(Plain(url.user), "user");
  EXPECT_EQ(Plain(url.password), "pass:word");
  EXPECT_EQ(Plain(url.host), "host");
  EXPECT_EQ(url.port, 8080);
  EXPECT_EQ(Plain(url.path), "/a;b/c");
  EXPECT_EQ(Plain(url.parameters), ";p=1;q");
  EXPECT_EQ(Plain(url.query), "?x=/?");
  EXPECT_EQ(Plain(url.fragment), "#f#?");
}

TEST(HttpUrl, ParseOfARelativeReferenceHasNoScheme) {
  const HttpUrl url = HttpUrl::Parse("a/b?c");
  EXPECT_TRUE(url.scheme.IsEmpty());
  EXPECT_TRUE(url.host.IsEmpty());
  EXPECT_EQ(Plain(url.path), "a/b");
  EXPECT_EQ(Plain(url.query), "?c");
}

TEST(HttpUrl, ParseOfHostsWithoutAPathStopsAtWhatFollows) {
  EXPECT_EQ(Plain(HttpUrl::Parse("http://host").host), "host");
  EXPECT_EQ(Plain(HttpUrl::Parse("http://host?q").host), "host");
  EXPECT_EQ(Plain(HttpUrl::Parse("http://host#f").host), "host");
  EXPECT_EQ(HttpUrl::Parse("http://host:").port, 0);
  EXPECT_EQ(Plain(HttpUrl::Parse("http://:81/").host), "");
  EXPECT_EQ(HttpUrl::Parse("http://:81/").port, 81);
  EXPECT_EQ(Plain(HttpUrl::Parse("//host:81/").host), "host");
  EXPECT_EQ(HttpUrl::Parse("//host:81/").port, 81);
}

TEST(HttpUrl, ParseOfAuthoritiesFindsUserAndPort) {
  EXPECT_EQ(Plain(HttpUrl::Parse("http://a@b@host/").user), "a@b");
  EXPECT_EQ(Plain(HttpUrl::Parse("http://a@b@host/").host), "host");
  EXPECT_EQ(Plain(HttpUrl::Parse("http://:p@host/").password), "p");
  EXPECT_EQ(Plain(HttpUrl::Parse("http://[::1]:82/").host), "[::1]");
  EXPECT_EQ(HttpUrl::Parse("http://[::1]:82/").port, 82);
  EXPECT_EQ(HttpUrl::Parse("http://host:65537/").port, 1);
}

TEST(HttpUrl, SchemesHaveLettersDigitsAndThreeMarks) {
  for (const char* scheme : {"HTTP", "a2", "a+b", "a-b", "a.b", "Zz9+-."}) {
    const HttpUrl url = HttpUrl::Parse((std::string(scheme) + "://host/").c_str());
    EXPECT_EQ(Plain(url.scheme), scheme);
    EXPECT_EQ(Plain(url.host), "host");
  }
}

TEST(HttpUrl, ParseOfTextsThatAreNoSchemeLeavesThemInThePath) {
  for (const char* text : {"1a:b", ":b", "a_b:c", "a{b:c", "a@b:c", "a!b:c", "a", ""}) {
    const HttpUrl url = HttpUrl::Parse(text);
    EXPECT_TRUE(url.scheme.IsEmpty()) << text;
    EXPECT_EQ(Plain(url.path), text);
  }
}

TEST(HttpUrl, WrittenBackAsItWasParsed) {
  for (const char* text : {"http://host/", "http://host:81/a/b;c?d#e", "http://user@host/", "http://user:word@host/?",
                           "http://:word@host/;#", "http://host/a;b/c", "https://h/%20?a=b&c=d"}) {
    EXPECT_EQ(Absolute(HttpUrl::Parse(text)), text);
  }
}

TEST(HttpUrl, EmptyPathIsWrittenAsASlash) {
  EXPECT_EQ(PathPart(HttpUrl()), "/");
  EXPECT_EQ(Absolute(HttpUrl::Parse("http://host")), "http://host/");
}

TEST(HttpUrl, AbsoluteFormLeavesOutWhatIsMissing) {
  HttpUrl url;
  url.scheme.Empty();
  url.host = "host";
  url.path = "/x";
  EXPECT_EQ(Absolute(url), "host/x");
  url.port = 81;
  url.user = "me";
  EXPECT_EQ(Absolute(url), "me@host:81/x");
  url.password = "pw";
  url.scheme = "http";
  EXPECT_EQ(Absolute(url), "http://me:pw@host:81/x");
  url.user.Empty();
  EXPECT_EQ(Absolute(url), "http://:pw@host:81/x");
}

// RFC 3986 section 5.4, with the base of that section.
TEST(HttpUrl, MergeResolvesTheExamplesOfItsStandard) {
  const std::pair<const char*, const char*> examples[] = {
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g/"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {";x", "http://a/b/c/;x"},
      {"g;x", "http://a/b/c/g;x"},
      {"g;x?y#s", "http://a/b/c/g;x?y#s"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../", "http://a/"},
      {"../../g", "http://a/g"},
      {"../../../g", "http://a/g"},
      {"../../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {".g", "http://a/b/c/.g"},
      {"g..", "http://a/b/c/g.."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"./g/.", "http://a/b/c/g/"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
      {"g;x=1/../y", "http://a/b/c/y"},
      {"g?y/./x", "http://a/b/c/g?y/./x"},
      {"g?y/../x", "http://a/b/c/g?y/../x"},
      {"g#s/./x", "http://a/b/c/g#s/./x"},
      {"g#s/../x", "http://a/b/c/g#s/../x"},
  };
  for (const auto& [reference, target] : examples) EXPECT_EQ(Merged("http://a/b/c/d;p?q", reference), target);
}

TEST(HttpUrl, MergeOfARelativeReferenceKeepsSchemeUserHostAndPort) {
  EXPECT_EQ(Merged("https://me:pw@host:81/a/b", "/c"), "https://me:pw@host:81/c");
  EXPECT_EQ(Merged("http://host:81/a/b", "?c"), "http://host:81/a/b?c");
}

TEST(HttpUrl, MergeOfAnAbsoluteReferenceTakesAllFromIt) {
  EXPECT_EQ(Merged("http://me:pw@host:81/a?b#c", "http://other/d/../e"), "http://other/e");
  EXPECT_EQ(Merged("http://host:81/a", "http://other:82"), "http://other:82/");
}

TEST(HttpUrl, MergeOfANetworkPathKeepsTheSchemeOnly) {
  EXPECT_EQ(Merged("https://me@host:81/a", "//other/b"), "https://other/b");
}

TEST(HttpUrl, MergeIntoAUrlWithoutAPathBeginsAtTheRoot) {
  EXPECT_EQ(Merged("http://host", "a/b"), "http://host/a/b");
  EXPECT_EQ(Merged("http://host", ""), "http://host/");
}

TEST(HttpUrl, MergeOfManyParentSegmentsTakesTheirTimeOnly) {
  std::string deep = "/";
  for (int i = 0; i < 200000; ++i) deep += "a/";
  for (int i = 0; i < 200000; ++i) deep += "../";
  EXPECT_EQ(Merged("http://host/", (deep + "end").c_str()), "http://host/end");
}

}  // namespace
}  // namespace kest::testing
