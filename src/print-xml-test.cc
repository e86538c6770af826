// Unit tests of the XML output helpers: indentation and escaping into the
// three reusable buffers.
#include "print-xml.hh"
#include "test-capture.hh"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST (PrintXml, Escape)
{
  EXPECT_STREQ (xml_escape ("a<b & \"c\""), "a&lt;b &amp; &quot;c&quot;");
  EXPECT_STREQ (xml_escape ("it's\t>\x01"), "it's\t&gt;\x01");
  EXPECT_STREQ (xml_escape (""), "");
  // The worst case: every byte grows to six.
  std::string quotes (1000, '"'), expected;
  for (int i = 0; i < 1000; i++)
    expected += "&quot;";
  EXPECT_EQ (xml_escape (quotes.c_str ()), expected);
  EXPECT_STREQ (xml_escape ("short again"), "short again");
}

TEST (PrintXml, BuffersAreSeparate)
{
  char const *a = xml_escape_n (0, "<a>");
  char const *b = xml_escape_n (1, "&b");
  char const *c = xml_escape_n (2, "\"c\"");
  EXPECT_STREQ (a, "&lt;a&gt;");
  EXPECT_STREQ (b, "&amp;b");
  EXPECT_STREQ (c, "&quot;c&quot;");
  // The same buffer is reused.
  EXPECT_EQ (xml_escape ("x"), xml_escape ("y"));
}

TEST (PrintXml, Lines)
{
  std::string text = capture ([] (FILE *out) {
    xml_indent (out, 3);
    xml_indent (out, 0);
    xml_indent (out, -2);
    fputc ('|', out);
    xml_puts (out, 1, "<a/>");
    xml_printf (out, 2, "<rule number=\"%d\">%s</rule>", 7,
                xml_escape ("<>"));
  });
  EXPECT_EQ (text,
             "      |  <a/>\n    <rule number=\"7\">&lt;&gt;</rule>\n");
}

} // namespace
