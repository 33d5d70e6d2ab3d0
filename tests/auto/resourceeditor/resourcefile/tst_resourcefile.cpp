/*
 * Tests reading, editing and writing of resource files without any user interface. Most tests
 * write a file, load it into a ResourceFile, change or save it, and compare either the bytes on
 * disk or the listing made by entries(). Two rules run through them: what is saved must read back
 * the same, and a file that failed to load must not be overwritten. The tests share one temporary
 * folder, so each uses file names of its own.
 */
#include <resourceeditor/qrceditor/resourcefile.h>

#include <testlib/entityreferences.h>
#include <testlib/hostilefiles.h>
#include <testlib/requiretool.h>
#include <testlib/oddxmlcharacters.h>

#include "../resourcetest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

using ResourceEditor::Internal::ResourceFile;
using OpenResult = Core::IDocument::OpenResult;
using ResourceTest::readFile;

// QtTest stores the values of a data column in a QVariant, which needs the enum to be a known
// metatype.
Q_DECLARE_METATYPE(OpenResult)

namespace {

// Makes missing folders first, as roundTrip puts its files below a new folder. A short write
// counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Lists a file as text for comparing: a line "prefix|language" and below it, indented,
// "path|alias". A prefix "/a" without a language gives "/a|". Paths appear as ResourceFile stores
// them, resolved against the folder of the resource file.
QString entries(const ResourceFile &file)
{
    QStringList lines;
    for (int i = 0; i < file.prefixCount(); ++i) {
        lines << file.prefix(i) + '|' + file.lang(i);
        for (int j = 0; j < file.fileCount(i); ++j)
            lines << "  " + file.file(i, j) + '|' + file.alias(i, j);
    }
    return lines.join('\n');
}

} // namespace

class tst_ResourceFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void normalizePrefix_data();
    void normalizePrefix();
    void roundTrip_data();
    void roundTrip();
    void loadFailures_data();
    void loadFailures();
    void hostileFile_data();
    void hostileFile();
    void prefixEdits();
    void oddCharacters_data();
    void oddCharacters();
    void paths();
    void renameFile();

private:
    QTemporaryDir m_dir;
};

void tst_ResourceFile::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void tst_ResourceFile::normalizePrefix_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("normalized");
    // A prefix begins with a slash, so even the empty one becomes the root.
    QTest::newRow("empty") << "" << "/";
    QTest::newRow("root") << "/" << "/";
    QTest::newRow("double-root") << "//" << "/";
    QTest::newRow("no-slash") << "images" << "/images";
    // Repeated slashes shrink to one and the last one goes.
    QTest::newRow("inner-and-trailing") << "/a//b/" << "/a/b";
    QTest::newRow("backslash-is-a-character") << "a\\b" << "/a\\b";
}

void tst_ResourceFile::normalizePrefix()
{
    QFETCH(QString, prefix);
    QFETCH(QString, normalized);
    QCOMPARE(ResourceFile::normalizePrefix(prefix), normalized);
}

// %D is the folder above the resource file's folder p. What is saved also
// compiles with the resource compiler.
void tst_ResourceFile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");

    // The two elements have the same prefix and no language, so they become one, with the files in
    // order. The comment, the DOCTYPE, the version and the unknown element with its file are not
    // written back.
    QTest::newRow("merged-prefixes")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE RCC><RCC version=\"1.0\">\n"
                      "<!-- icons -->\n<qresource prefix=\"/icons/\"><file>a.png</file></qresource>\n"
                      "<other><file>no.png</file></other>\n"
                      "<qresource prefix=\"/icons/\"><file>b.png</file></qresource>\n</RCC>\n")
        << QByteArray("<RCC>\n    <qresource prefix=\"/icons\">\n        <file>a.png</file>\n"
                      "        <file>b.png</file>\n    </qresource>\n</RCC>\n");
    // An empty language counts as none, and the missing line end at the end of the file is added.
    QTest::newRow("no-prefix-empty-lang")
        << QByteArray("<RCC><qresource lang=\"\"><file>a.png</file></qresource></RCC>")
        << QByteArray("<RCC>\n    <qresource prefix=\"/\">\n        <file>a.png</file>\n"
                      "    </qresource>\n</RCC>\n");
    // The resource file lies in %D/p, so %D/q/b.png is written as "../q/b.png".
    QTest::newRow("relative-and-outside")
        << QByteArray("<RCC><qresource><file>img/./a.png</file><file>%D/q/b.png</file>"
                      "</qresource></RCC>\n")
        << QByteArray("<RCC>\n    <qresource prefix=\"/\">\n        <file>img/a.png</file>\n"
                      "        <file>../q/b.png</file>\n    </qresource>\n</RCC>\n");
    // compress and threshold survive, while the unknown attributes extra and other are dropped.
    // The empty alias goes as well, and the prefix gets its slash.
    QTest::newRow("kept-attributes")
        << QByteArray("<RCC><qresource prefix=\"tr\" lang=\"de\" extra=\"1\">"
                      "<file alias=\"x.png\" compress=\"9\" threshold=\"5\" other=\"o\">a.png</file>"
                      "<file alias=\"\">b&amp;c.png</file></qresource></RCC>\n")
        << QByteArray("<RCC>\n    <qresource prefix=\"/tr\" lang=\"de\">\n"
                      "        <file alias=\"x.png\" compress=\"9\" threshold=\"5\">a.png</file>\n"
                      "        <file>b&amp;c.png</file>\n    </qresource>\n</RCC>\n");
    // Markup characters must be escaped again on writing; the apostrophe may stand as it is inside
    // double quotes.
    QTest::newRow("markup-in-names")
        << QByteArray("<RCC><qresource prefix=\"/&lt;b&gt;&amp;\" lang=\"a&quot;b\">"
                      "<file alias=\"&lt;b&gt;x&amp;&quot;'.png\">&lt;b&gt;&amp;\xc3\xa9.png</file>"
                      "</qresource></RCC>")
        << QByteArray("<RCC>\n    <qresource prefix=\"/&lt;b&gt;&amp;\" lang=\"a&quot;b\">\n"
                      "        <file alias=\"&lt;b&gt;x&amp;&quot;'.png\">&lt;b&gt;&amp;\xc3\xa9.png</file>\n"
                      "    </qresource>\n</RCC>\n");
    // The byte order mark and the CRLF line ends of the input are kept in the output.
    QTest::newRow("crlf-bom")
        << QByteArray("\xef\xbb\xbf<RCC>\r\n<qresource prefix=\"/\">\r\n<file>a.png</file>\r\n"
                      "</qresource>\r\n</RCC>\r\n")
        << QByteArray("\xef\xbb\xbf<RCC>\r\n    <qresource prefix=\"/\">\r\n"
                      "        <file>a.png</file>\r\n    </qresource>\r\n</RCC>\r\n");
    // IgnoreHeader stops the encoder from writing a byte order mark of its own, as the row puts
    // one in front itself.
    QTextEncoder utf16(QTextCodec::codecForName("UTF-16LE"), QTextCodec::IgnoreHeader);
    // The encoding is not kept: the output is UTF-8 without a byte order mark.
    QTest::newRow("utf16-becomes-utf8")
        << QByteArray("\xff\xfe")
                   + utf16.fromUnicode(QString::fromUtf8("<RCC><qresource prefix=\"/\">"
                                                          "<file>\xc3\xa9.png</file>"
                                                          "</qresource></RCC>\n"))
        << QByteArray("<RCC>\n    <qresource prefix=\"/\">\n        <file>\xc3\xa9.png</file>\n"
                      "    </qresource>\n</RCC>\n");
    // A prefix without files stays, written as an empty element, and keeps its language.
    QTest::newRow("empty-prefix-and-root")
        << QByteArray("<RCC><qresource prefix=\"/e\" lang=\"de\"/></RCC>")
        << QByteArray("<RCC>\n    <qresource prefix=\"/e\" lang=\"de\"/>\n</RCC>\n");
    QTest::newRow("empty-root") << QByteArray("<RCC/>") << QByteArray("<RCC/>\n");
    // The entity is replaced by its text, so the output names the file in full and needs no
    // DOCTYPE.
    QTest::newRow("entity-referred-to-3-times")
        << TestLib::referringDocument("RCC", "<RCC><qresource><file>", 3,
                                      ".png</file></qresource></RCC>\n")
        << "<RCC>\n    <qresource prefix=\"/\">\n        <file>"
               + TestLib::referredEntityText().repeated(3).toLatin1()
               + ".png</file>\n    </qresource>\n</RCC>\n";
    // Written as ":p.png" it would name a resource.
    QTest::newRow("file-name-with-colon")
        << QByteArray("<RCC><qresource><file>./:p.png</file><file>img/../:q.png</file>"
                      "</qresource></RCC>")
        << QByteArray("<RCC>\n    <qresource prefix=\"/\">\n        <file>./:p.png</file>\n"
                      "        <file>./:q.png</file>\n    </qresource>\n</RCC>\n");
}

// Loads and saves the input, checks the bytes, saves repeatedly under other hash seeds, compares
// the listing of a new load, and finally lets rcc compile the result.
void tst_ResourceFile::roundTrip()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    // A folder for each row, so that files made for one row cannot help another.
    const QString dir = m_dir.filePath(QTest::currentDataTag());
    const QString path = dir + "/p/r.qrc";
    // Replaces the placeholder in the input itself before it is written; rows without %D stay as
    // they are.
    QVERIFY(writeFile(path, input.replace("%D", dir.toUtf8())));
    ResourceFile file(path);
    QVERIFY2(file.load() == OpenResult::Opened, qPrintable(file.errorMessage()));
    QVERIFY2(file.save(), qPrintable(file.errorMessage()));
    const QByteArray saved = readFile(path);
    if (saved != output)
        qInfo().noquote() << saved;
    QCOMPARE(saved, output);

    // Saved again by another run of the program, it keeps its bytes.
    for (int seed = 0; seed < 8; ++seed) {
        // With -1 Qt picks a new random seed, which changes the iteration order of hashes as
        // another run would. Attributes written in hash order would differ in some of the eight
        // passes.
        qSetGlobalQHashSeed(-1);
        ResourceFile other(path);
        QCOMPARE(other.load(), OpenResult::Opened);
        QVERIFY(other.save());
        QCOMPARE(readFile(path), output);
    }

    // Loaded again, it lists the same.
    ResourceFile again(path);
    QCOMPARE(again.load(), OpenResult::Opened);
    QCOMPARE(entries(again), entries(file));

    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("rcc").isEmpty(), "rcc");
    // rcc fails on a listed file that does not exist, so each entry gets one, written to its
    // resolved path.
    for (int i = 0; i < file.prefixCount(); ++i) {
        for (int j = 0; j < file.fileCount(i); ++j)
            QVERIFY(writeFile(file.file(i, j), "x"));
    }
    QProcess rcc;
    rcc.start("rcc", {"-o", dir + "/qrc_r.cpp", path});
    QVERIFY(rcc.waitForFinished(60000));
    QVERIFY2(rcc.exitCode() == 0, rcc.readAllStandardError().constData());
}

// A file that did not read is not overwritten by the little that was read.
void tst_ResourceFile::loadFailures_data()
{
    QTest::addColumn<QByteArray>("input");  // none: no file
    QTest::addColumn<OpenResult>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("lower-case-root") << QByteArray("<rcc><qresource/></rcc>")
                                     << OpenResult::CannotHandle
                                     << "The <RCC> root element is missing.";
    QTest::newRow("not-well-formed")
        << QByteArray("<RCC>\n<qresource>\n<file>a</fil>") << OpenResult::CannotHandle
        << "XML error on line 3, col 13: tag mismatch";
    // The DOM alone would take it and write what does not read back.
    QTest::newRow("nul-character")
        << QByteArray("<RCC>\n<qresource prefix=\"/\0\"/></RCC>", 36) << OpenResult::CannotHandle
        << "XML error on line 2, col 21: Unexpected ''.";
    // Empty but not null, so loadFailures writes a file of zero bytes. The row "missing" passes a
    // null array and has the file removed.
    QTest::newRow("empty-file") << QByteArray("") << OpenResult::CannotHandle
                                << "XML error on line 1, col 1: unexpected end of file";
    // Three references are accepted in roundTrip; this many are refused. The "%1" stays in the
    // message until loadFailures fills in the path.
    QTest::newRow("entity-referred-to-4097-times")
        << TestLib::referringDocument("RCC", "<RCC><qresource><file>", 4097,
                                      "</file></qresource></RCC>\n")
        << OpenResult::CannotHandle << TestLib::entityReferencesRefusal("%1");
    QTest::newRow("missing") << QByteArray() << OpenResult::ReadFailed
                             << "Cannot open %1 for reading: No such file or directory";
}

// Loads a good file first and then breaks it on disk, so that the second load has earlier contents
// to drop or keep and an earlier success that must not allow saving.
void tst_ResourceFile::loadFailures()
{
    QFETCH(QByteArray, input);
    QFETCH(OpenResult, result);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(QString("broken-%1.qrc").arg(QTest::currentDataTag()));
    QVERIFY(writeFile(path, "<RCC><qresource><file>a.png</file></qresource></RCC>"));
    ResourceFile file(path);
    QCOMPARE(file.load(), OpenResult::Opened);
    // isNull() and not isEmpty(): the empty file is a case of its own.
    if (input.isNull())
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(writeFile(path, input));

    QCOMPARE(file.load(), result);
    QCOMPARE(file.errorMessage(),
             message.contains("%1") ? message.arg(QDir::toNativeSeparators(path)) : message);
    // Only a file that could not be opened keeps what was read before.
    QCOMPARE(file.prefixCount(), result == OpenResult::ReadFailed ? 1 : 0);
    // The failed load blocks saving, also when the file is gone and writing would destroy nothing.
    QVERIFY(!file.save());
    QCOMPARE(file.errorMessage(), QString("The file %1 was not read; it is not overwritten.")
                                          .arg(QDir::toNativeSeparators(path)));
    // readFile gives "<missing>" for a file that is not there, so this also shows that the refused
    // save created none.
    QCOMPARE(readFile(path), input.isNull() ? QByteArray("<missing>") : input);

    // Without a name both calls fail with the same message, and the rule about unread files does
    // not come into it.
    ResourceFile unnamed;
    QCOMPARE(unnamed.load(), OpenResult::ReadFailed);
    QCOMPARE(unnamed.errorMessage(), QString("The file name is empty."));
    QVERIFY(!unnamed.save());
    QCOMPARE(unnamed.errorMessage(), QString("The file name is empty."));
}

void tst_ResourceFile::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// Not waited on, not read past the limit, and not written over.
void tst_ResourceFile::hostileFile()
{
    using TestLib::HostileFile;
    QFETCH(HostileFile, kind);
    const QString path = m_dir.filePath(QString("hostile-%1.qrc").arg(QTest::currentDataTag()));
    // A good load comes first, so that a refused file can be seen to leave its one prefix in
    // place.
    QVERIFY(writeFile(path, "<RCC><qresource><file>a.png</file></qresource></RCC>"));
    ResourceFile file(path);
    QCOMPARE(file.load(), OpenResult::Opened);
    // The path has to be free before the maker puts the odd file there.
    QVERIFY(QFile::remove(path));
    // 4 MiB above the limit, so a file of this size has to be refused for its size.
    const qint64 size = ResourceFile::maxFileSize + 4 * 1024 * 1024;
    TestLib::HostileFileMaker maker(kind, path, size);
    QVERIFY(maker.ok());

    const QString name = QDir::toNativeSeparators(path);
    const QString notRegular = QString("Cannot open %1 for reading: it is not a regular file")
                                   .arg(name);
    const QString tooLarge = QString("Cannot read %1: it is larger than %2 bytes")
                                 .arg(name).arg(ResourceFile::maxFileSize);
    QCOMPARE(file.load(), OpenResult::CannotHandle);
    switch (kind) {
    // Refused by type, without reading from it: reading could block or never come to an end.
    case HostileFile::Fifo:
    case HostileFile::ZeroLink:
        QCOMPARE(file.errorMessage(), notRegular);
        break;
    // A regular file, so it passes the check of the type and fails on its size.
    case HostileFile::Sparse:
        QCOMPARE(file.errorMessage(), tooLarge);
        break;
    // Which message comes depends on how far the file has grown when it is read, so both are
    // accepted.
    case HostileFile::Growing:
        // Passed the limit, or read before it did: no resource file either way.
        if (file.errorMessage() != tooLarge)
            QVERIFY2(file.errorMessage().startsWith("XML error"), qPrintable(file.errorMessage()));
        break;
    }
    // Nothing saved over it; unless its bytes were read, what was read before stays.
    const bool read = file.errorMessage() != tooLarge && file.errorMessage() != notRegular;
    // Bytes that were read and made no sense have cleared the entries; a refusal before parsing
    // has left the one prefix.
    QCOMPARE(file.prefixCount(), read ? 0 : 1);
    QVERIFY(!file.save());
    QCOMPARE(file.errorMessage(),
             QString("The file %1 was not read; it is not overwritten.").arg(name));
    // The refused save has not put a regular file in the place of the other two kinds.
    QCOMPARE(QFileInfo(path).isFile(), kind == HostileFile::Sparse || kind == HostileFile::Growing);
}

// One sequence on one object: the indexes in each step depend on the steps before it. An entry is
// identified by its normalized prefix together with its language.
void tst_ResourceFile::prefixEdits()
{
    ResourceFile file(m_dir.filePath("edits.qrc"));
    QCOMPARE(file.addPrefix("/a", QString()), 0);
    // "/a/" is normalized to "/a", which exists without a language; a duplicate gives -1.
    QCOMPARE(file.addPrefix("/a/", QString()), -1);
    // The same prefix with another language is a different entry.
    QCOMPARE(file.addPrefix("/a/", "de"), 1);
    QCOMPARE(file.prefix(1), QString("/a"));
    // Inserted in front, which moves the others: now /b, /a and /a with "de" are at 0, 1 and 2.
    QCOMPARE(file.addPrefix("b", QString(), 0), 0);
    QCOMPARE(file.indexOfPrefix("//a", "de"), 2);
    // The last argument is an index to leave out of the search, so an entry does not find itself.
    QCOMPARE(file.indexOfPrefix("/a", "de", 2), -1);

    // Setting the value it already has is refused too.
    QVERIFY(!file.replaceLang(2, "de"));
    QVERIFY(!file.replaceLang(2, QString()));  // taken by /a
    QVERIFY(file.replaceLang(2, "fr"));
    QVERIFY(!file.replacePrefix(0, "/b/"));
    // Becomes "/a" without a language, which is the entry at 1.
    QVERIFY(!file.replacePrefix(0, "a"));
    QVERIFY(file.replacePrefix(0, "c//"));
    // Taken by the entry at 2, which has had the language "fr" since the change above.
    QVERIFY(!file.replacePrefixAndLang(0, "/a", "fr"));
    QVERIFY(!file.replacePrefixAndLang(0, "/c", QString()));
    QVERIFY(file.replacePrefixAndLang(0, "/c", "fr"));

    QCOMPARE(file.addFile(1, "x.png"), 0);
    // Position 0 puts it before x.png, as the listing below shows. The absolute path is kept as
    // given.
    QCOMPARE(file.addFile(1, "/abs/y.png", 0), 0);
    // The relative name is resolved against the folder of edits.qrc before it is compared, so the
    // absolute path in the third check finds the same entry.
    QVERIFY(file.contains("/a", QString(), "x.png"));
    QVERIFY(file.contains("/a/", QString()));
    QVERIFY(!file.contains("/a", "de"));
    QVERIFY(file.contains(1, m_dir.filePath("x.png")));
    QVERIFY(!file.contains(0, "x.png"));
    QCOMPARE(entries(file), QString("/c|fr\n/a|\n  /abs/y.png|\n  %1|\n/a|fr")
                                    .arg(m_dir.filePath("x.png")));
    // Both removals move the rest up: /a becomes prefix 0, and once y.png is gone x.png is its
    // file 0.
    file.removePrefix(0);
    file.removeFile(0, 0);
    QCOMPARE(file.prefix(0), QString("/a"));
    QCOMPARE(file.file(0, 0), m_dir.filePath("x.png"));

    // Never loaded: there is no text format to write with.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT.*codec"));
    // This failure leaves the message empty, unlike the ones in loadFailures. contents() still
    // works, as it needs no text format.
    QVERIFY(!file.save());
    QVERIFY(file.errorMessage().isEmpty());
    QCOMPARE(file.contents(), QString("<RCC>\n    <qresource prefix=\"/a\">\n"
                                      "        <file>x.png</file>\n    </qresource>\n"
                                      "    <qresource prefix=\"/a\" lang=\"fr\"/>\n</RCC>\n"));
}

void tst_ResourceFile::oddCharacters_data()
{
    // The argument is what a carriage return inside a text has to read back as.
    TestLib::addOddXmlCharacterRows(QStringLiteral("x\ry"));
}

// A prefix, language or file name that XML cannot hold must not make the
// saved file unreadable or lose its other entries.
void tst_ResourceFile::oddCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);

    const QString dir = m_dir.filePath(QString("odd-") + QTest::currentDataTag());
    const QString path = dir + "/r.qrc";
    QVERIFY(writeFile(path, "<RCC><qresource prefix=\"/a\"><file>a.png</file></qresource></RCC>"));
    ResourceFile file(path);
    QCOMPARE(file.load(), OpenResult::Opened);
    // The text goes into all three places at once, and the entry loaded before stands for those
    // that must not be lost.
    QCOMPARE(file.addPrefix("/b" + text, "l" + text), 1);
    QCOMPARE(file.addFile(1, "f" + text + ".png"), 0);
    QVERIFY2(file.save(), qPrintable(file.errorMessage()));

    ResourceFile again(path);
    QVERIFY2(again.load() == OpenResult::Opened, qPrintable(again.errorMessage()));
    // Both values go into one call of arg(), which fills the places in a single pass. Chained
    // calls would also replace a "%2" that came in with the folder name.
    QCOMPARE(entries(again), QString("/a|\n  %1/a.png|\n/b%2|l%2\n  %1/f%2.png|").arg(dir, readBack));
}

void tst_ResourceFile::paths()
{
    ResourceFile relative("p/r.qrc");
    // Joined with the folder "p" and cleaned: "p/img/../a.png" becomes "p/a.png".
    QCOMPARE(relative.absolutePath("img/../a.png"), QString("p/a.png"));
    QCOMPARE(relative.absolutePath("/x/a.png"), QString("/x/a.png"));
    // An empty name gives the folder of the resource file.
    QCOMPARE(relative.absolutePath(QString()), QString("p"));
    ResourceFile unnamed;
    // Without a file name there is no folder to be relative to, so the path comes back unchanged.
    QCOMPARE(unnamed.relativePath("/x/a.png"), QString("/x/a.png"));
    ResourceFile absolute("/p/r.qrc");
    QCOMPARE(absolute.relativePath("/p/img/a.png"), QString("img/a.png"));
    QCOMPARE(absolute.relativePath("/q/b.png"), QString("../q/b.png"));
    // Already relative, so it is left alone.
    QCOMPARE(absolute.relativePath("b.png"), QString("b.png"));
    // A path that begins with ":/" names a compiled-in resource and has no relation to a folder on
    // disk.
    QCOMPARE(absolute.relativePath(":/img/a.png"), QString(":/img/a.png"));
    // A file whose name begins with ':' is no resource.
    QCOMPARE(absolute.relativePath("/p/:a.png"), QString("./:a.png"));
    QCOMPARE(absolute.relativePath("/p/./:a.png"), QString("./:a.png"));
    QCOMPARE(absolute.absolutePath("./:a.png"), QString("/p/:a.png"));
    // With no folder in front, the cleaned path would be ":a.png", which reads as a resource; the
    // "./" prevents that.
    QCOMPARE(ResourceFile("r.qrc").absolutePath("./:a.png"), QString("./:a.png"));
    // "p/../:a.png" cleans to the same bare name and gets the "./" as well.
    QCOMPARE(relative.absolutePath("../:a.png"), QString("./:a.png"));
    QCOMPARE(ResourceFile("r.qrc").relativePath("./:a.png"), QString("./:a.png"));
}

void tst_ResourceFile::renameFile()
{
    const QString dir = m_dir.filePath("rename");
    const QString path = dir + "/r.qrc";
    QVERIFY(writeFile(path, "<RCC><qresource><file>a.png</file><file>b.png</file></qresource>"
                            "<qresource prefix=\"/x\"><file alias=\"k\">a.png</file></qresource>"
                            "</RCC>"));
    QVERIFY(writeFile(dir + "/a.png", "a"));
    ResourceFile file(path);
    QCOMPARE(file.load(), OpenResult::Opened);
    const QString before = entries(file);

    // b.png is already listed, so the rename is refused, and neither the entries nor the file on
    // disk may change.
    QVERIFY(!file.renameFile(dir + "/a.png", dir + "/b.png"));
    QCOMPARE(entries(file), before);
    QVERIFY(QFile::exists(dir + "/a.png"));

    // Renames the file on disk and each entry that names it, under both prefixes. The alias is not
    // touched, so the name in the resource system stays.
    QVERIFY(file.renameFile(dir + "/a.png", dir + "/c.png"));
    QVERIFY(!QFile::exists(dir + "/a.png"));
    QCOMPARE(readFile(dir + "/c.png"), QByteArray("a"));
    QCOMPARE(file.file(0, 0), dir + "/c.png");
    QCOMPARE(file.file(1, 0), dir + "/c.png");
    QCOMPARE(file.alias(1, 0), QString("k"));

    // Missing on disk: only the entries change.
    QVERIFY(file.renameFile(dir + "/b.png", dir + "/d.png"));
    QCOMPARE(file.file(0, 1), dir + "/d.png");
    QVERIFY(!QFile::exists(dir + "/d.png"));
}

// Nothing here needs a window system, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_ResourceFile)

#include "tst_resourcefile.moc"
