// Locations, against the grammar as it is written.
#include "Platform/Foundation/System/NSURL.h"
#include "Tests/Support/Objects.h"
#include "Tests/Support/PlainLocale.h"
#include "Tests/Support/Random.h"
#include "Tests/Support/Testing.h"
#include "Tests/Support/TextTable.h"

#include <filesystem>
#include <random>
#include <regex.h>

namespace {

/// The rule "url", in which the names of other rules have been replaced.
std::string grammar() {
    std::vector<std::pair<std::string, std::string>> rules;
    for (const auto &[name, rule] : rowsOf(ZK_TABLES "/System/Grammar.txt")) {
        auto whole = string(rule);
        for (const auto &[other, meaning] : rules)
            whole = whole->stringByReplacingOccurrencesOfString(string("<" + other + ">"), string(meaning));
        rules.emplace_back(name, text(whole));
    }
    return rules.back().second;
}

class Expression {
public:
    explicit Expression(const std::string &pattern) {
        const PlainLocale letters; // ranges of letters are those of ASCII
        EXPECT_EQ(regcomp(&compiled_, pattern.c_str(), REG_EXTENDED | REG_NOSUB), 0);
    }
    Expression(const Expression &) = delete;
    ~Expression() { regfree(&compiled_); }

    bool matches(const std::string &text) const {
        const PlainLocale letters; // ranges of letters are those of ASCII
        return regexec(&compiled_, text.c_str(), 0, nullptr, 0) == 0;
    }

private:
    regex_t compiled_;
};

} // namespace

TEST(NSURL, isWhatTheGrammarSays) {
    const Expression urls(grammar());
    const auto seeds = std::to_array<std::string>(
        {"http://user:pass@host.example:8080/a/b%20c;p?q=1&r=/?#frag/?",
         "ipp://[fe80::1%25eth0]:631/printers/x", "usb://Zelkor/L200%20Series?serial=00:1A",
         "http://[2001:db8::1.2.3.4]/", "ipp://[v1.fe80::1+eth0]/", "mailto:someone@example.com",
         "file:///tmp/a", "a/b:c", "//host:80:80", "1http://x", ":x"});
    constexpr std::string_view pieces = "://?#[]@%%%2fFgz19+-._~ \"\\\n\x01\x7f\xC3";
    Random random(5);
    int valid = 0, rounds = 0;
    for (; rounds < 20000; ++rounds) {
        std::string candidate = seeds[random() % std::size(seeds)];
        for (auto changes = random() % 4; changes > 0; --changes)
            candidate.replace(random() % (candidate.size() + 1), random() % 3,
                              std::string(pieces.substr(random() % pieces.size(), random() % 2)));
        const auto text = make<NSString>(std::u16string(candidate.begin(), candidate.end()));
        const bool expected = urls.matches(candidate);
        ASSERT_EQ(NSURL::URLWithString(text) != nullptr, expected) << candidate;
        valid += expected;
    }
    EXPECT_TRUE(valid > rounds / 4 && valid < rounds * 3 / 4) << valid;
}

TEST(NSURL, namesFiles) {
    const auto url = NSURL::fileURLWithPath(u"/tmp/a b?ü#c"_ns);
    EXPECT_EQ(text(url), "file:///tmp/a%20b%3F%C3%BC%23c");
    EXPECT_EQ(text(url->path()), "/tmp/a b?ü#c");
    EXPECT_TRUE(url->isFileURL() && url->isEqual(NSURL::URLWithString(url->absoluteString())));
    const auto web = NSURL::URLWithString(u"HTTP://host:1/x%20y?q#f"_ns);
    EXPECT_EQ(text(web->path()) + text(web->scheme()), "/x yhttp");
    EXPECT_FALSE(web->isFileURL());
    EXPECT_EQ(text(NSURL::URLWithString(u"a/b:c"_ns)->path()), "a/b:c");
    for (const auto &none : {Ref<NSString>(), NSString::string(), make<NSString>(u"a\xD800")})
        EXPECT_EQ(NSURL::fileURLWithPath(none), nullptr);
    EXPECT_EQ(raised([] { make<NSURL>(Ref<NSString>()); }), NSInvalidArgumentException);
    EXPECT_EQ(raised([] { u"a"_ns->stringByAddingPercentEncodingWithAllowedCharacters(nullptr); }),
              NSInvalidArgumentException);
    const auto here = std::filesystem::current_path();
    const auto gone =
        std::filesystem::temp_directory_path() / ("gone" + std::to_string(std::random_device()()));
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    EXPECT_EQ(NSURL::fileURLWithPath(u"a"_ns), nullptr);
    std::filesystem::current_path(here);
}
