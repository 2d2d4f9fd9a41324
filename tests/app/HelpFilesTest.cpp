/*
 * Checks the help pages themselves, language by language: that they are where the program looks,
 * are well formed and self-contained, cover the same topics, and use the words of the user
 * interface. The pages are read as text and searched with regular expressions, so the checks rely
 * on exact markup such as <h2 id="..."> and <span class="ui">. Names marked in a page are compared
 * with the resource sources of the same language, after both sides are brought to the form a user
 * sees. The last test runs the install step and compares the installed copies.
 */
#include "app/HelpFile.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

struct Language {
  // Part of the help file's name and also the name of the language's resource folder.
  const char* code;
  // The value expected in the lang attribute of the page.
  const char* lang;
};
const Language kLanguages[] = {{"411", "ja"}, {"409", "en"}, {"40C", "fr"}, {"410", "it"}, {"407", "de"},
                               {"40A", "es"}, {"412", "ko"}, {"804", "zh-CN"}, {"419", "ru"}};

QString ReadHelp(const QString& path) { return QString::fromUtf8(testenv::ReadTextFile(path)); }

QStringList Captures(const QString& text, const QString& pattern) {
  QStringList found;
  // The pattern needs one capturing group; the results hold that group's text in the order of the
  // matches, repeats included.
  QRegularExpressionMatchIterator matches = QRegularExpression(pattern).globalMatch(text);
  while (matches.hasNext()) found << matches.next().captured(1);
  return found;
}

// A name as a user sees it: without the accelerator mark, "&" or "(&X)".
QString Plain(QString text) { return text.remove(QRegularExpression(R"(\(&.\))")).remove('&'); }

// Every text of a language's resource library: its strings and the texts of its dialogs and
// menus; a tooltip string is a prompt and a tooltip, each a text of its own.
QSet<QString> LibraryTexts(const QString& code) {
  QSet<QString> texts;
  for (const char* file : {"strings.txt", "templates.txt"}) {
    const QString source = QStringLiteral(PICTAVO_SOURCE_DIR) + "/resources/lang/" + code + "/" + file;
    for (const QString& line : QString::fromUtf8(testenv::ReadTextFile(source)).split('\n')) {
      // Skips comments and lines without a tab, which hold no text.
      if (line.startsWith('#') || !line.contains('\t')) continue;
      // Takes what follows the first tab and splits it at a backslash followed by n, as written in
      // the source file: "Open a file\nOpen" gives two texts. Plain removes "(&X)" before single
      // marks, since otherwise "Print(&P)" would end as "Print(P)".
      for (const QString& part : line.section('\t', 1).split("\\n")) texts << Plain(part);
    }
  }
  return texts;
}

QString BodyText(const QString& html) {
  // Everything after the first bare <body> tag; a body tag with attributes would not match and
  // would give an empty text.
  QString body = html.section("<body>", 1);
  // Tags are removed and runs of white space shrink to one blank, so pages that differ just in
  // markup or layout count as equal.
  return body.remove(QRegularExpression("<[^>]*>")).simplified();
}

TEST(HelpFiles, EachLanguageHasItsFileWhereStartUpLooks) {
  for (const Language& language : kLanguages) {
    const QString path = HelpFilePathFor(language.code);
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
  }
}

TEST(HelpFiles, TidyFindsNoErrorAndEveryFileIsSelfContained) {
  for (const Language& language : kLanguages) {
    const QString path = HelpFilePathFor(language.code);
    QProcess tidy;
    tidy.start("tidy", {"-e", "-q", path});
    ASSERT_TRUE(tidy.waitForFinished(30000)) << "tidy (Debian package tidy) is needed";
    // Tidy exits with 1 for warnings and 2 for errors, so a page with warnings fails here as well.
    EXPECT_EQ(tidy.exitCode(), 0) << language.code << ": " << tidy.readAllStandardError().toStdString();
    const QString html = ReadHelp(path);
    EXPECT_TRUE(html.contains(QString("<html lang=\"%1\">").arg(language.lang))) << language.code;
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">")) << language.code;
    EXPECT_FALSE(html.contains("<script", Qt::CaseInsensitive)) << language.code;
    // The page may not name a web address or load a picture or other source, so it can be read
    // without a network.
    EXPECT_FALSE(html.contains("http:") || html.contains("https:") || html.contains("src=")) << language.code;
  }
}

TEST(HelpFiles, AllLanguagesShareTheTopicsButNoBodyText) {
  // The English page sets the list and order of topics that the other pages are compared with.
  const QStringList topics = Captures(ReadHelp(HelpFilePathFor("409")), R"re(<h2 id="([^"]+)")re");
  EXPECT_EQ(topics, QStringList({"start", "browse", "worklist", "preview", "print", "borderless", "convert",
                                 "launcher", "settings", "messages"}));
  QSet<QString> bodies;
  for (const Language& language : kLanguages) {
    const QString html = ReadHelp(HelpFilePathFor(language.code));
    EXPECT_EQ(Captures(html, R"re(<h2 id="([^"]+)")re"), topics) << language.code;
    // The contents must link to the topics in the order of the headings. The pattern finds such
    // links anywhere in the page, so a further link of this form in the running text would
    // lengthen the list and fail.
    EXPECT_EQ(Captures(html, R"re(<a href="#([^"]+)")re"), topics) << language.code;
    bodies << BodyText(html);
  }
  // Equal texts fall together in the set, so a page left as a copy of another language makes it
  // smaller than the table.
  EXPECT_EQ(bodies.size(), static_cast<qsizetype>(std::size(kLanguages)));
}

TEST(HelpFiles, EveryMarkedNameIsATextOfThatLanguagesLibrary) {
  for (const Language& language : kLanguages) {
    const QSet<QString> texts = LibraryTexts(language.code);
    const QStringList names = Captures(ReadHelp(HelpFilePathFor(language.code)), R"re(<span class="ui">([^<]*)</span>)re");
    // A lower bound on the matches keeps the loop below from passing on an empty list if the
    // markup changes.
    EXPECT_GE(names.size(), 30) << language.code;
    for (QString name : names) {
      // The page has to escape these characters, while the library holds them as they are.
      name.replace("&amp;", "&").replace("&gt;", ">").replace("&lt;", "<");
      EXPECT_TRUE(texts.contains(name)) << language.code << ": " << name.toStdString();
    }
  }
}

TEST(HelpFiles, InstallingPutsThemAndThePrinterPagesUnderSharePictavo) {
  const QString prefix = testenv::MakeTempDir("install");
  QProcess install;
  // The program's data only: the install of the whole tree needs every tool built.
  install.start("cmake", {"--install", testenv::BuildDir(), "--component", "data", "--prefix", prefix});
  ASSERT_TRUE(install.waitForFinished(120000));
  ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
  for (const Language& language : kLanguages) {
    const QString name = QString("/share/pictavo/Vardeno%1.html").arg(language.code);
    // The installed page must be identical to the one the program uses from the build.
    EXPECT_EQ(testenv::ReadTextFile(prefix + name), testenv::ReadTextFile(HelpFilePathFor(language.code))) << name.toStdString();
    EXPECT_TRUE(QFile::exists(prefix + "/share/pictavo/webinfo/index." + language.code + ".html")) << language.code;
  }
}

}  // namespace
