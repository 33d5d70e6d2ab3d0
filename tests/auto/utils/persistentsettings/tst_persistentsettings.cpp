/*
 * Checks that maps of settings survive the way through an XML file, and that broken or excessive
 * files are refused. The usual path is a map saved by a PersistentSettingsWriter, a file in a
 * temporary folder, and a PersistentSettingsReader whose load() comes before restoreValues().
 * Other tests write the file by hand, to pin which values are dropped and which error and line are
 * reported. Several writers sit in a block of their own, since their destructor may write again
 * and has to be done before the file is examined. Expected warnings are announced before the call
 * that prints them.
 */
#include <testlib/hostilefiles.h>

#include <utils/persistentsettings.h>

#include <testlib/backdate.h>
#include <testlib/dialoganswerer.h>
#include <testlib/entityreferences.h>
#include <testlib/settingsfile.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QRect>
#include <QtTest>

using namespace Utils;

namespace SettingsTest { enum Colour { Red, Green }; }
Q_DECLARE_METATYPE(SettingsTest::Colour)

static const char updateSwitch[] = "VORTANE_UPDATE_EXPECTED";

// Every kind of value the format knows, nested and empty ones included.
static QVariantMap allTypes()
{
    // Keys with markup characters and a list that holds a map make the writer escape map keys and
    // nest both kinds of container in each other.
    QVariantMap nested;
    nested.insert("k", true);
    nested.insert("a<b&c", 1);
    nested.insert("List", QVariantList{1, QString("two"), QVariantMap{{"deep", 3.5}}});

    QVariantMap map;
    map.insert("String", QString::fromUtf8("<markup> & \"quotes\", ümlauts"));
    map.insert("EmptyString", QString(""));
    map.insert("Int", 42);
    map.insert("Negative", -7);
    // 2 to the power of 40 does not fit a 32-bit int, and 4000000000 below fits only an unsigned
    // one, as int ends at 2147483647. The type therefore has to be stored along with the text.
    map.insert("LongLong", qlonglong(1) << 40);
    map.insert("UInt", 4000000000u);
    map.insert("Bool", false);
    // 0.1 has no exact binary form, so it comes back equal only if enough digits are written.
    map.insert("Double", 0.1);
    map.insert("ByteArray", QByteArray("raw bytes"));
    map.insert("Char", QChar('x'));
    map.insert("Rect", QRect(-5, 3, 10, 20));
    map.insert("StringList", QStringList{"a", "b"});
    map.insert("NestedList", QVariantList{QVariantList{1, 2}, QStringList{"x"}});
    map.insert("EmptyList", QVariantList());
    map.insert("EmptyMap", QVariantMap());
    map.insert("Map", nested);
    map.insert("Key with <&>", QString("escaped"));
    // A value without a form in the file must not make the save fail: goldenFile() expects save()
    // to succeed and the entry to be absent afterwards.
    map.insert("Pointer", QVariant::fromValue(static_cast<QObject *>(nullptr)));
    return map;
}

// What reading gives back: string lists become lists, pointers are not written.
static QVariantMap allTypesReadBack()
{
    QVariantMap map = allTypes();
    // insert() replaces the value under an existing key. The conversion reaches into nested lists
    // as well, so the inner string list of NestedList has to be replaced, too.
    map.insert("StringList", QVariantList{QString("a"), QString("b")});
    map.insert("NestedList", QVariantList{QVariantList{1, 2}, QVariantList{QString("x")}});
    map.remove("Pointer");
    return map;
}

static QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened gives the same result as an empty one. goldenFile() thus sees a
    // missing expected file as a single empty line.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

static bool writeData(const QString &fileName, const QByteArray &data)
{
    // WriteOnly truncates, so nothing is left of a longer file from an earlier row. The folder has
    // to exist already. The file is closed on return, before a reader or writer opens it.
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A slot whose name ends in _data supplies the rows for the test it is named after, which then
// runs once per row. initTestCase() runs before all of them.
class tst_PersistentSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void goldenFile();
    void unchangedDataIsNotWritten();
    void rewriteOnDestruction();
    void writesOnlyWhatChanges_data();
    void writesOnlyWhatChanges();
    void writeFailure();
    void keepsUnreadFile_data();
    void keepsUnreadFile();
    void charactersXmlCannotHold_data();
    void charactersXmlCannotHold();
    void malformed_data();
    void malformed();
    void unreadableValues();
    void rectangles_data();
    void rectangles();
    void rootElement_data();
    void rootElement();
    void missingFile();
    void valueOutsideVariable();
    void otherDateIsNoChange();
    void nesting_data();
    void nesting();
    void hostileFile_data();
    void hostileFile();
    void entityReferences_data();
    void entityReferences();

private:
    // The folder is shared by the tests, so they use different file names. The rows of one test
    // mostly reuse a name and overwrite what the row before left there.
    FileName path(const QString &name) const { return FileName::fromString(m_dir.filePath(name)); }

    QTemporaryDir m_dir;
};

void tst_PersistentSettings::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Name and version end up in the comment on the third line of a written file, where
    // goldenFile() looks for "Vortane 3.6.1".
    QCoreApplication::setApplicationName("Vortane");
    QCoreApplication::setApplicationVersion("3.6.1");
}

void tst_PersistentSettings::goldenFile()
{
    // Neither "sub" nor "dir" exists yet, so save() has to create the folders on the way.
    const FileName file = path("sub/dir/alltypes.xml");
    {
        PersistentSettingsWriter writer(file, "OrbelinTest");
        QVERIFY(writer.save(allTypes(), nullptr));
    }
    const QByteArray actual = contents(file.toString());
    const QString expectedPath = QString(DATA_DIR) + "/alltypes.xml";
    // With the variable set, the fresh output replaces the expected file and is then compared with
    // itself. The check of the date line and the reading back below still apply.
    if (qEnvironmentVariableIsSet(updateSwitch)) {
        QVERIFY(writeData(expectedPath, actual));
        qInfo("Rewrote %s", qPrintable(expectedPath));
    }

    // The third line holds the time of writing and differs from run to run. It is matched against
    // a pattern and then removed from both sides. The size check on the expected lines covers a
    // missing or very short expected file.
    QList<QByteArray> actualLines = actual.split('\n');
    QList<QByteArray> expectedLines = contents(expectedPath).split('\n');
    QVERIFY(actualLines.size() > 3);
    QVERIFY(QRegularExpression("^<!-- Written by Vortane 3\\.6\\.1, "
                               "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\. -->$")
                .match(QString::fromUtf8(actualLines.at(2))).hasMatch());
    actualLines.removeAt(2);
    if (expectedLines.size() > 2)
        expectedLines.removeAt(2);
    // The external diff only makes the failure easier to read. If it cannot be started its output
    // is empty, and QFAIL still reports the difference.
    if (actualLines != expectedLines) {
        QProcess diff;
        diff.start("diff", {"-u", expectedPath, file.toString()});
        diff.waitForFinished();
        qWarning().noquote() << diff.readAllStandardOutput();
        QFAIL(qPrintable(QString("Output differs from %1 (set %2=1 to rewrite it)")
                             .arg(expectedPath, updateSwitch)));
    }

    PersistentSettingsReader reader;
    QVERIFY(reader.load(file));
    QCOMPARE(reader.restoreValues(), allTypesReadBack());
    QCOMPARE(reader.restoreValue("Int"), QVariant(42));
    QCOMPARE(reader.restoreValue("Missing", "default"), QVariant("default"));
}

void tst_PersistentSettings::unchangedDataIsNotWritten()
{
    const FileName file = path("same.xml");
    PersistentSettingsWriter writer(file, "OrbelinTest");
    // An empty map is data like any other: the first save creates the file even though there is
    // nothing to put in it.
    QVERIFY(writer.save(QVariantMap(), nullptr));
    QVERIFY(file.exists());

    const QVariantMap data{{"Version", 1}};
    QVERIFY(writer.save(data, nullptr));
    // Removing the file is the probe. The next save of equal data reports success but does not
    // bring the file back, so it is judged by what this writer saved last and not by the disk.
    QVERIFY(QFile::remove(file.toString()));
    QVERIFY(writer.save(data, nullptr));
    QVERIFY(!file.exists());

    // Different data is written again, even though the file has gone in the meantime.
    QVERIFY(writer.save(QVariantMap{{"Version", 2}}, nullptr));
    PersistentSettingsReader reader;
    QVERIFY(reader.load(file));
    QCOMPARE(reader.restoreValue("Version"), QVariant(2));
}

void tst_PersistentSettings::rewriteOnDestruction()
{
    const FileName saved = path("saved.xml");
    {
        // The file vanishes while the writer is alive. Leaving the block runs the destructor,
        // which has to put the saved data back.
        PersistentSettingsWriter writer(saved, "OrbelinTest");
        QVERIFY(writer.save(QVariantMap{{"Kept", true}}, nullptr));
        QVERIFY(QFile::remove(saved.toString()));
    }
    PersistentSettingsReader reader;
    QVERIFY(reader.load(saved));
    QCOMPARE(reader.restoreValues(), QVariantMap({{"Kept", true}}));

    const FileName untouched = path("untouched.xml");
    // This writer never saves, so its destructor has nothing to restore and must not touch a file
    // that is already there.
    QVERIFY(writeData(untouched.toString(), "the user's document"));
    {
        PersistentSettingsWriter writer(untouched, "OrbelinTest");
    }
    QCOMPARE(contents(untouched.toString()), QByteArray("the user's document"));
}

void tst_PersistentSettings::writesOnlyWhatChanges_data()
{
    QTest::addColumn<QByteArray>("meanwhile"); // written over the file after the first save
    QTest::addColumn<QVariantMap>("secondSave"); // by a new writer; none when empty
    QTest::addColumn<bool>("rewritten");

    // The rows differ in who could cause a second write: the first two leave it to the destructor
    // of the first writer, the last two to a new writer.
    QTest::newRow("untouched until destroyed") << QByteArray() << QVariantMap() << false;
    QTest::newRow("changed by another program") << QByteArray("other") << QVariantMap() << true;
    QTest::newRow("same data by a new writer")
            << QByteArray() << QVariantMap{{"Kept", true}} << false;
    QTest::newRow("other data by a new writer")
            << QByteArray() << QVariantMap{{"Kept", false}} << true;
}

// Rewriting a file with the same data (and a new date in its comment) only
// waits for the disk; what was changed meanwhile is still put right.
void tst_PersistentSettings::writesOnlyWhatChanges()
{
    QFETCH(QByteArray, meanwhile);
    QFETCH(QVariantMap, secondSave);
    QFETCH(bool, rewritten);

    // A folder for each row keeps the file of the row before from being taken for one that is
    // already up to date.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const FileName file = FileName::fromString(dir.filePath("changes.xml"));
    const QVariantMap data{{"Kept", true}};
    QDateTime aged;
    {
        PersistentSettingsWriter writer(file, "OrbelinTest");
        QVERIFY(writer.save(data, nullptr));
        if (!meanwhile.isEmpty())
            QVERIFY(writeData(file.toString(), meanwhile));
        // The file is aged while the first writer still lives, so a write by its destructor shows
        // as a changed time just as one by the second writer does.
        aged = TestLib::backdateFile(file.toString());
        QVERIFY(aged.isValid());
    }
    QVariantMap expected = data;
    if (!secondSave.isEmpty()) {
        // The new writer has no earlier save to compare with. To leave equal data alone it must
        // look at what the file holds.
        PersistentSettingsWriter writer(file, "OrbelinTest");
        QVERIFY(writer.save(secondSave, nullptr));
        expected = secondSave;
    }
    // A modification time other than the aged one means that the file was written again. The
    // values are checked below in either case, so a needed rewrite cannot be skipped unnoticed.
    QCOMPARE(QFileInfo(file.toString()).lastModified() != aged, rewritten);
    PersistentSettingsReader reader;
    QVERIFY(reader.load(file));
    QCOMPARE(reader.restoreValues(), expected);
}

void tst_PersistentSettings::writeFailure()
{
    // A regular file where a folder should be.
    QVERIFY(writeData(m_dir.filePath("notafolder"), "x"));
    const FileName file = path("notafolder/settings.xml");

    QString title;
    QString text;
    QTimer closer;
    // The message box blocks save() until it is answered, so the timer closes it from within the
    // box's event loop. It keeps firing because the second save opens another box. Title and text
    // are copied before the click, as the box may be gone afterwards.
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start(10);

    PersistentSettingsWriter writer(file, "OrbelinTest");
    QVERIFY(!writer.save(QVariantMap{{"Version", 1}}, nullptr));
    QCOMPARE(title, QString("File Error"));
    // Opening a path that leads through a regular file fails with ENOTDIR, and the system's own
    // text for that error is expected in the message.
    QCOMPARE(text, QString("Cannot create file %1: %2")
                       .arg(file.toUserOutput(), qt_error_string(ENOTDIR)));

    // Nothing was saved, so the same data is tried again.
    text.clear();
    QVERIFY(!writer.save(QVariantMap{{"Version", 1}}, nullptr));
    QVERIFY(!text.isEmpty());
}

void tst_PersistentSettings::keepsUnreadFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<qint64>("size");  // -1: as written
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("saves");

    const QByteArray first = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orbelin>\n <data>\n"
                             "  <variable>Version</variable>\n  <value type=\"int\">1</value>\n"
                             " </data>\n";
    QTest::newRow("error after the first entry")
        << first + " <data>\n  <variable>Kept</variable>\n  <value type=\"QString\">a & b"
                   "</value>\n </data>\n</orbelin>\n"
        << qint64(-1) << "Error reading %1:9: Expected '#' or '[a-zA-Z]', but got ' '." << false;
    QTest::newRow("unclosed root")
        << first << qint64(-1) << "Error reading %1:7: Premature end of document." << false;
    // One byte over the limit is enough for a refusal. No parser warning is expected here, unlike
    // in the two rows above.
    QTest::newRow("too large")
        << first + "</orbelin>\n" << PersistentSettingsReader::maxFileSize + 1 << QString()
        << false;
    // A file of white space holds no settings that could be lost, so it may be overwritten
    // although it is no XML document.
    QTest::newRow("blank") << QByteArray(" \n") << qint64(-1) << QString() << true;
    QTest::newRow("well-formed") << first + "</orbelin>\n" << qint64(-1) << QString() << true;
}

// The owner read the file before its first save: one that did not read whole
// would be lost with it. The file is left alone, and the save says why.
void tst_PersistentSettings::keepsUnreadFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(qint64, size);
    QFETCH(QString, warning);
    QFETCH(bool, saves);

    const FileName file = path("unread.xml");
    QVERIFY(writeData(file.toString(), contents));
    if (size >= 0)
        QVERIFY(QFile::resize(file.toString(), size));
    QFile before(file.toString());
    QVERIFY(before.open(QIODevice::ReadOnly));
    // The bytes are read back after resizing, so that the later comparison covers the padding of
    // the oversized file as well.
    const QByteArray bytes = before.readAll();
    before.close();

    // An announced message that does not appear fails the test, so this also proves that the
    // writer tried to read the file.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning.arg(file.toString())));
    // It has to be in place before save(), which would otherwise wait for someone to answer its
    // dialog.
    TestLib::DialogAnswerer answerer;
    PersistentSettingsWriter writer(file, "OrbelinTest");
    QCOMPARE(writer.save(QVariantMap{{"Version", 2}}, nullptr), saves);
    if (saves) {
        QVERIFY(answerer.titles.isEmpty());
        PersistentSettingsReader reader;
        QVERIFY(reader.load(file));
        QCOMPARE(reader.restoreValues(), (QVariantMap{{"Version", 2}}));
        return;
    }
    QCOMPARE(answerer.titles, QStringList("File Error"));
    QCOMPARE(answerer.texts,
             QStringList(QString("Cannot save settings over %1: the file could not be read "
                                 "completely, and saving would lose the settings it holds. "
                                 "Repair or move the file and try again.")
                             .arg(file.toUserOutput())));
    QVERIFY(before.open(QIODevice::ReadOnly));
    QCOMPARE(before.readAll(), bytes);
    before.close();

    // Once the file is moved away, the next save writes.
    QVERIFY(QFile::rename(file.toString(), file.toString() + ".broken"));
    // This is the same writer with the same data as in the refused save. It may not take that data
    // for already written.
    QVERIFY(writer.save(QVariantMap{{"Version", 2}}, nullptr));
    // QFile::rename() does not replace an existing file, so a leftover here would make the
    // renaming fail in the next row.
    QFile::remove(file.toString() + ".broken");
}

void tst_PersistentSettings::charactersXmlCannotHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");

    // An XML parser turns a literal carriage return, alone or before a line feed, into a line
    // feed. It survives only if it is written as a character reference.
    QTest::newRow("carriage-return") << "a\rb\r\nc" << "a\rb\r\nc";
    QTest::newRow("tab-and-line-feed") << "a\tb\nc" << "a\tb\nc";
    // What XML 1.0 cannot hold is dropped, and only that.
    QTest::newRow("escape") << "\x1b[0m" << "[0m";
    // The character is built from its number because a string literal would end at the zero.
    QTest::newRow("nul") << QString(QChar(0)) + "x" << "x";
    QTest::newRow("non-character") << "x" + QString(QChar(0xfffe)) << "x";
    QTest::newRow("lone-high-surrogate") << QString(QChar(0xd800)) + "x" << "x";
    QTest::newRow("lone-low-surrogate") << "x" + QString(QChar(0xdc00)) << "x";
    // Two high surrogates follow each other here. Dropping the first must not take the second
    // along, as that one forms a valid pair with the low surrogate after it.
    QTest::newRow("pair-after-lone-high-surrogate")
            << QString(QChar(0xd800)) + QString::fromUtf8("\xf0\x9f\x98\x80")
            << QString::fromUtf8("\xf0\x9f\x98\x80");
    QTest::newRow("surrogate-pair") << QString::fromUtf8("\xf0\x9f\x98\x80")
                                    << QString::fromUtf8("\xf0\x9f\x98\x80");
}

// A character that XML cannot hold must not make the whole document
// unreadable, and a carriage return must not come back as a line feed.
void tst_PersistentSettings::charactersXmlCannotHold()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);

    const FileName file = path("characters.xml");
    // The text is used as a value, in a variable name and, inside the map, as key and value. Map
    // keys are XML attributes, in which a parser turns literal tabs and line feeds into spaces.
    // "Before" and "Zafter" sort first and last, so they show that the entries around the text are
    // read as well.
    QVariantMap data{{"Before", 1}, {"Value", text}, {"Key" + text, 2}, {"Zafter", 3}};
    data.insert("Map", QVariantMap{{"k" + text, text}});
    {
        PersistentSettingsWriter writer(file, "OrbelinTest");
        QVERIFY(writer.save(data, nullptr));
    }
    PersistentSettingsReader reader;
    QVERIFY2(reader.load(file), qPrintable(reader.errorString()));
    // Characters are dropped from names and keys just as from values. In the "nul" row, for
    // example, the name "Key" plus the text comes back as "Keyx".
    const QVariantMap expected{{"Before", 1}, {"Value", readBack}, {"Key" + readBack, 2},
                               {"Zafter", 3}, {"Map", QVariantMap{{"k" + readBack, readBack}}}};
    QCOMPARE(reader.restoreValues(), expected);
}

void tst_PersistentSettings::malformed_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("error");

    const QByteArray good = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<vortane>\n"
                            " <data>\n"
                            "  <variable>Version</variable>\n"
                            "  <value type=\"int\">1</value>\n"
                            " </data>\n"
                            " <data>\n"
                            "  <variable>Other</variable>\n"
                            "  <value type=\"int\">2</value>\n"
                            " </data>\n"
                            "</vortane>\n";
    QTest::newRow("cut-off") << good.left(good.indexOf("<variable>Other")) << 8
                             << "Premature end of document.";
    QTest::newRow("cut-in-value") << good.left(good.indexOf("1</value>")) << 5
                                  << "Premature end of document.";
    QTest::newRow("mismatched-tag") << QByteArray(good).replace("</data>", "</date>") << 6
                                    << "Opening and ending tag mismatch.";
}

void tst_PersistentSettings::malformed()
{
    QFETCH(QByteArray, document);
    QFETCH(int, line);
    QFETCH(QString, error);

    const FileName file = path("malformed.xml");
    QVERIFY(writeData(file.toString(), document));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("Error reading %1:%2: %3")
                                                      .arg(file.toString()).arg(line).arg(error)));
    PersistentSettingsReader reader;
    QVERIFY(!reader.load(file));
    // The result is all or nothing: in the "cut-off" row the entry "Version" is complete before
    // the error, and still it is not handed out.
    QVERIFY(reader.restoreValues().isEmpty());
}

void tst_PersistentSettings::unreadableValues()
{
    const FileName file = path("values.xml");
    QVERIFY(writeData(file.toString(),
                      "<vortane>\n"
                      " <data><variable>Before</variable><value type=\"int\">1</value></data>\n"
                      " <data><variable>TwoChars</variable><value type=\"QChar\">ab</value></data>\n"
                      " <data><variable>List</variable><valuelist type=\"QVariantList\">\n"
                      "  <value type=\"NoSuchType\">x</value>\n"
                      "  <value type=\"QString\">kept</value>\n"
                      "  <value type=\"QRect\">0x0+1+1</value>\n"
                      "  <value type=\"int\">letters</value>\n"
                      "  <value type=\"SettingsTest::Colour\">7</value>\n"
                      " </valuelist></data>\n"
                      "</vortane>\n"));
    // The first arg() fills in the file name and leaves the second placeholder, which the calls
    // below replace with their line numbers.
    const QString warning = QString("Warning reading %1:%2: Failed to read element \"value\".")
                                .arg(file.toUserOutput());
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"text.size\\(\\) == 1\".*"));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning.arg(3)));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning.arg(5)));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning.arg(7)));
    // A registered enumeration is no value type of the file.
    qRegisterMetaType<SettingsTest::Colour>("SettingsTest::Colour");
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning.arg(9)));

    PersistentSettingsReader reader;
    QVERIFY(reader.load(file));
    const QVariantList list = reader.restoreValue("List").toList();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0), QVariant("kept"));
    // A text the type rejects gives a null value of that type.
    QCOMPARE(list.at(1).userType(), int(QMetaType::Int));
    QVERIFY(list.at(1).isNull());
    QCOMPARE(reader.restoreValue("Before"), QVariant(1));
    // Outside a list a bad value takes its whole entry along, so a caller gets its own default for
    // that name.
    QVERIFY(!reader.restoreValues().contains("TwoChars"));
}

void tst_PersistentSettings::rectangles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("expected"); // null: refused

    // The next two rows go as far as is still accepted. At left 0 the sum of left and width is
    // exactly 2147483647; at left -2147483647 it is 0.
    const int max = std::numeric_limits<int>::max();
    QTest::newRow("negative-left") << "10x20-5+3" << QRect(-5, 3, 10, 20);
    QTest::newRow("widest-at-zero") << QString("%1x1+0+0").arg(max) << QRect(0, 0, max, 1);
    QTest::newRow("widest-at-left-edge") << QString("%1x1-%2+0").arg(max).arg(max)
                                         << QRect(-max, 0, max, 1);
    // Left plus width is 1 + 2147483647 = 2147483648, one more than an int holds. In the row
    // below, top plus height is 1000 + 2147483000 = 2147484000.
    QTest::newRow("right-edge-beyond-int") << "2147483647x5+1-0" << QRect();
    QTest::newRow("bottom-edge-beyond-int") << "5x2147483000+0+1000" << QRect();
    // This width is one above the largest int, and the left edge in the next row is one below the
    // smallest, so the numbers themselves are out of range.
    QTest::newRow("width-beyond-int") << "2147483648x1+0+0" << QRect();
    QTest::newRow("left-beyond-int") << "1x1-2147483649+0" << QRect();
    QTest::newRow("empty") << "0x5+1+1" << QRect();
}

void tst_PersistentSettings::rectangles()
{
    QFETCH(QString, text);
    QFETCH(QRect, expected);

    const FileName file = path("rect.xml");
    QVERIFY(writeData(file.toString(), "<vortane><data><variable>R</variable>"
                                       "<value type=\"QRect\">" + text.toLatin1()
                                       + "</value></data></vortane>"));
    // A null rectangle in the row stands for a refusal: the value is skipped with a warning while
    // the load as a whole succeeds.
    if (expected.isNull()) {
        QTest::ignoreMessage(QtWarningMsg, qPrintable(
                QString("Warning reading %1:1: Failed to read element \"value\".")
                    .arg(file.toUserOutput())));
    }
    PersistentSettingsReader reader;
    QVERIFY(reader.load(file));
    QCOMPARE(reader.restoreValues().value("R").toRect(), expected);
    // A missing entry also converts to a null rectangle, so the comparison above cannot tell a
    // refused value from one stored as null. Looking for the key can.
    QCOMPARE(reader.restoreValues().contains("R"), !expected.isNull());
}

void tst_PersistentSettings::rootElement_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("keys");

    // The name of the root element is not checked, so files of other programs with the same
    // structure are read.
    QTest::newRow("other-root") << QByteArray("<other><data><variable>a</variable>"
                                              "<value type=\"int\">1</value></data></other>")
                                << QStringList{"a"};
    // The end of a "vortane" element finishes the reading even when it is not the root. The entry
    // "b" after it is ignored without an error.
    QTest::newRow("stops-at-vortane-end") << QByteArray("<root><data><variable>a</variable>"
                                                        "<value type=\"int\">1</value></data>"
                                                        "<vortane/><data><variable>b</variable>"
                                                        "<value type=\"int\">2</value></data></root>")
                                          << QStringList{"a"};
}

void tst_PersistentSettings::rootElement()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, keys);

    const FileName file = path("root.xml");
    QVERIFY(writeData(file.toString(), document));
    PersistentSettingsReader reader;
    QVERIFY(reader.load(file));
    QCOMPARE(reader.restoreValues().keys(), keys);
}

void tst_PersistentSettings::missingFile()
{
    const FileName good = path("good.xml");
    QVERIFY(writeData(good.toString(), "<vortane><data><variable>a</variable>"
                                       "<value type=\"int\">1</value></data></vortane>"));
    // One reader is used for both loads, so values from the first would show up if the failed
    // second load did not clear them.
    PersistentSettingsReader reader;
    QVERIFY(reader.load(good));
    QCOMPARE(reader.restoreValues().size(), 1);
    // Nothing of the file read before is left.
    QVERIFY(!reader.load(path("missing.xml")));
    QVERIFY(reader.restoreValues().isEmpty());
}

// A second value in one entry has no variable of its own.
void tst_PersistentSettings::valueOutsideVariable()
{
    const FileName file = path("outside.xml");
    QVERIFY(writeData(file.toString(), "<vortane><data><variable>a</variable>"
                                       "<value type=\"int\">1</value><value type=\"int\">2</value>"
                                       "</data><data><variable>b</variable>"
                                       "<value type=\"int\">3</value></data></vortane>"));
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^SOFT ASSERT: \"!m_currentVariableName.isEmpty\\(\\)\".*"));
    PersistentSettingsReader reader;
    QVERIFY(reader.load(file));
    // "a" keeps its first value, and nothing after the stray one is taken over, not even the
    // proper entry "b". The load still counts as successful.
    QCOMPARE(reader.restoreValues(), QVariantMap({{"a", 1}}));
}

// Only the date in the comment differs: the file is left alone.
void tst_PersistentSettings::otherDateIsNoChange()
{
    const FileName file = path("dated.xml");
    const QVariantMap data{{"Kept", true}};
    {
        PersistentSettingsWriter writer(file, "OrbelinTest");
        QVERIFY(writer.save(data, nullptr));
    }
    QByteArray document = contents(file.toString());
    const QRegularExpression date("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d");
    QString text = QString::fromUtf8(document);
    QVERIFY(text.contains(date));
    // The fixed date has the same form as the one written, so the document stays valid and differs
    // in nothing but the time.
    text.replace(date, "2001-02-03T04:05:06");
    QVERIFY(writeData(file.toString(), text.toUtf8()));
    // Ageing comes last, since writing the edited document sets a new modification time.
    const QDateTime aged = TestLib::backdateFile(file.toString());
    QVERIFY(aged.isValid());

    // A new writer has no save of its own to go by and has to compare with the file. The old time
    // and the old date in the text together show that it was not written.
    PersistentSettingsWriter writer(file, "OrbelinTest");
    QVERIFY(writer.save(data, nullptr));
    QCOMPARE(QFileInfo(file.toString()).lastModified(), aged);
    QVERIFY(contents(file.toString()).contains("2001-02-03T04:05:06"));
}

void tst_PersistentSettings::nesting_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("loadedDepth");  // 0: refused

    QTest::newRow("maps-at-the-limit") << TestLib::nestedSettingsDocument(64) << 64;
    QTest::newRow("maps-one-too-deep") << TestLib::nestedSettingsDocument(65) << 0;
    // A crash on open before the limit: 3.8 MB.
    QTest::newRow("maps-80000-deep") << TestLib::nestedSettingsDocument(80000) << 0;
    // Lists count as levels, too.
    QByteArray lists = TestLib::nestedSettingsDocument(64);
    // The leaf in the innermost of 64 maps becomes an empty list, which is level 65 and one too
    // many. A plain value in that place is accepted, as the first row shows.
    lists.replace("<value type=\"int\" key=\"Leaf\">1</value>",
                  "<valuelist type=\"QVariantList\"></valuelist>");
    QTest::newRow("list-in-the-deepest-map") << lists << 0;
}

void tst_PersistentSettings::nesting()
{
    QFETCH(QByteArray, document);
    QFETCH(int, loadedDepth);

    const FileName file = path("nested.xml");
    QVERIFY(writeData(file.toString(), document));
    const QString error = QString("%1:5: Values are nested deeper than 64 levels.")
                              .arg(file.toString());
    // The warning printed is the error string with "Error reading " in front, so one text serves
    // for both checks.
    if (!loadedDepth)
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Error reading " + error));
    PersistentSettingsReader reader;
    QCOMPARE(reader.load(file), loadedDepth > 0);
    if (loadedDepth) {
        // A successful load leaves no error behind. The depth is then counted in the values read,
        // which would reveal levels that were cut off silently.
        QVERIFY(reader.errorString().isEmpty());
        QCOMPARE(reader.restoreValue("Version").toInt(), 18);
        QCOMPARE(TestLib::nestedSettingsDepth(reader.restoreValue("Deep").toMap()), loadedDepth);
    } else {
        QCOMPARE(reader.errorString(), error);
        QVERIFY(reader.restoreValues().isEmpty());
    }
}

void tst_PersistentSettings::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// A session or project file in a repository may be anything.
void tst_PersistentSettings::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);

    // The row's name is part of the file name, so whatever one row creates is not in the way of
    // the next.
    const FileName file = path(QString("hostile-%1.xml").arg(QTest::currentDataTag()));
    const qint64 limit = PersistentSettingsReader::maxFileSize;
    // The returned object is kept in a variable and so lives until the end of the test, past the
    // load. The helper gets the reader's own limit, so the test follows if that changes.
    const auto hostile = TestLib::makeHostileFile(kind, file.toString(), limit);
    QVERIFY(hostile->ok());

    PersistentSettingsReader reader;
    QVERIFY(!reader.load(file));
    QVERIFY(reader.restoreValues().isEmpty());
    // The exact refusal is compared for all kinds but Growing, where it is enough that there is
    // some error.
    if (kind != TestLib::HostileFile::Growing)
        QCOMPARE(reader.errorString(), TestLib::hostileFileRefusal(kind, file.toString(), limit));
    else
        QVERIFY(!reader.errorString().isEmpty());
}

void tst_PersistentSettings::entityReferences_data()
{
    TestLib::addEntityReferenceRows();
}

void tst_PersistentSettings::entityReferences()
{
    QFETCH(int, references);

    const FileName file = path("entities.xml");
    // The text before and after the references makes up a single string entry, so the references
    // stand inside a value and their expansion can be read back as "Text".
    QVERIFY(writeData(file.toString(),
                      TestLib::referringDocument("vortane",
                                                 "<vortane><data><variable>Text</variable>"
                                                 "<value type=\"QString\">",
                                                 references, "</value></data></vortane>\n")));
    PersistentSettingsReader reader;
    // The helper that supplies the rows' limits also decides which counts are refused, so no
    // number is repeated here. A refused document gives no values, while an accepted one must
    // expand each reference in full.
    const bool refused = TestLib::entityReferencesRefused(references);
    QCOMPARE(reader.load(file), !refused);
    if (refused) {
        QCOMPARE(reader.errorString(), TestLib::entityReferencesRefusal(file.toString()));
        QVERIFY(reader.restoreValues().isEmpty());
    } else {
        QCOMPARE(reader.restoreValue("Text").toString(),
                 TestLib::referredEntityText().repeated(references));
    }
}

// The message boxes of the failing saves need a QApplication, which QTEST_MAIN creates when the
// widgets module is in use.
QTEST_MAIN(tst_PersistentSettings)

#include "tst_persistentsettings.moc"
