// Finding the address on a line: markers and their order, the backward scan
// by whole characters, the end delimiters, and which web addresses may be
// handed to the desktop.
#include "tools/address_finder.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::string line;       // Shift-JIS bytes
    const char* address;    // UTF-8 of what is selected; nullptr: nothing found
    bool mail;
};

using yb::testing::J;

class AddressFinderTest : public ::testing::TestWithParam<Case> {};

TEST_P(AddressFinderTest, FindsTheAddress)
{
    const Case& c = GetParam();
    const std::optional<yb::FoundAddress> found = yb::findAddress(c.line);
    if (!c.address) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(sjis::toUtf8(c.line.substr(found->start, found->end - found->start)), c.address);
    EXPECT_EQ(found->mail, c.mail);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AddressFinderTest,
    ::testing::Values(
        Case{J("詳しくは http://example.com/a?b=1 をご覧下さい"), "http://example.com/a?b=1", false},
        Case{J("<a href=\"https://example.jp/x.html\">リンク</a>"), "https://example.jp/x.html", false},
        // Japanese text written straight after an address is no part of it.
        Case{J("連絡先 taro@example.jp宛てに 送付"), "taro@example.jp", true},
        Case{J("taro.yamada@example.co.jpまでどうぞ"), "taro.yamada@example.co.jp", true},
        Case{J("https://example.com/path?q=1&r=2を参照"), "https://example.com/path?q=1&r=2", false},
        Case{J("旧http://example.org/a_b）に移転しました"), "http://example.org/a_b", false},
        Case{J("http://a.jp/ｶﾀｶﾅ　全角空白"), "http://a.jp/ｶﾀｶﾅ", false},  // half-width kana: single bytes
        Case{"http://a.jp/\x81", "http://a.jp/", false},   // a lone lead byte at the end
        Case{J("連絡先taro@example.jp"), "taro@example.jp", true},
        // Kanji or katakana right before the letters stop the scan, also
        // when their second byte is itself an address character.
        Case{J("ソhttp://a.jp"), "http://a.jp", false},   // ソ = 83 5C, "\" as second byte
        Case{J("表http://a.jp"), "http://a.jp", false},   // 表 = 95 5C
        Case{J("ーhttp://a.jp"), "http://a.jp", false},   // ー = 81 5B, "[" as second byte
        // "://" wins over an earlier "@".
        Case{J("from a@b.jp see ftp://files.example.org/x"), "ftp://files.example.org/x", false},
        Case{J("> quoted mail@example.com"), "mail@example.com", true},
        Case{J(">>user@example.com"), "user@example.com", true},
        Case{J("'mail'@x.jp"), "@x.jp", true},
        Case{J("日本語だけの行"), nullptr, false},
        Case{J("全角の　空白"), nullptr, false},   // 　 = 81 40: "@" only as a second byte
        Case{"", nullptr, false},
        Case{"@", "@", true},
        Case{"ends with address http://x.jp/", "http://x.jp/", false},
        Case{"tab\thttp://x.jp\tmore", "http://x.jp\tmore", false},
        Case{"a\"b@c.jp\"d", "b@c.jp", true}));

TEST(AddressFinderTest, OnlyWebSchemesMayBeOpened)
{
    EXPECT_TRUE(yb::isOpenableWebAddress("http://example.com"));
    EXPECT_TRUE(yb::isOpenableWebAddress("HTTPS://example.com/a"));
    EXPECT_TRUE(yb::isOpenableWebAddress("ftp://example.com"));
    EXPECT_FALSE(yb::isOpenableWebAddress("file:///usr/bin/xterm"));
    EXPECT_FALSE(yb::isOpenableWebAddress("smb://host/share/run.exe"));
    EXPECT_FALSE(yb::isOpenableWebAddress("://example.com"));
    EXPECT_FALSE(yb::isOpenableWebAddress("xhttp://example.com"));
}

} // namespace
