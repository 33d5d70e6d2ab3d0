/*
 * Tests how key mappings are written to an XML scheme file and read back. The helper items()
 * registers commands and pairs them with key lists for writing; reading gives a map from command
 * id to its first key, or to all of its keys. Besides plain round trips the tests cover damaged
 * files, files to be refused, translated modifier names and keys that text can hardly express. The
 * managers are set up once for the run, while the written items are dropped after each test.
 */
#include <testlib/entityreferences.h>
#include <testlib/hostilefiles.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/actionmanager/commandsfile.h>
#include <core/dialogs/shortcutsettings.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/goldenfile.h>

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

using Mapping = QMap<QString, QKeySequence>;
using KeyLists = QMap<QString, QList<QKeySequence>>;

// Swaps the names of two modifiers, as a translation may make them collide
// with the English names.
class SwappingTranslator : public QTranslator
{
public:
    // A QTranslator without a loaded file counts as empty. This one has its texts in code and has
    // to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *,
                      int) const override
    {
        // Qt looks up the modifier names of key sequences in this context. A null string means "no
        // translation", so other texts stay as they are.
        if (qstrcmp(context, "QShortcut") != 0)
            return QString();
        // After the swap "Alt+A" is the native text for Ctrl+A and at the same time valid portable
        // text for another key. A file written in native text would therefore read back as the
        // wrong key without an error.
        if (qstrcmp(sourceText, "Ctrl") == 0)
            return QStringLiteral("Alt");
        if (qstrcmp(sourceText, "Alt") == 0)
            return QStringLiteral("Ctrl");
        // Not an English modifier name, so a key written with it can be understood through the
        // translation alone.
        if (qstrcmp(sourceText, "Shift") == 0)
            return QStringLiteral("Umschalt");
        return QString();
    }
};

static bool writeFile(const QString &fileName, const QByteArray &contents)
{
    QFile f(fileName);
    // A short write counts as failure too. The file is closed when f goes out of scope, so callers
    // can read it at once.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contents) == contents.size();
}

class tst_CommandsFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void writeMatchesGolden();
    void read_data();
    void read();
    void strayKeyStopsReading_data();
    void strayKeyStopsReading();
    void missingFileReadsEmpty();
    void hostileFile_data();
    void hostileFile();
    void entityReferences_data();
    void entityReferences();
    void failedWriteReturnsFalse();
    void roundTripUnderTranslation();
    void readsHandWrittenNativeText();
    void readAlternateKeys_data();
    void readAlternateKeys();
    void alternateKeysRoundTrip();
    void keyOfLoneSurrogate();

private:
    QList<ShortcutItem *> items(const QList<QPair<const char *, QString>> &entries);

    // Members are destroyed from the last to the first, so items go before the actions they were
    // registered with, then the managers, and the directory with the settings file last.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::vector<std::unique_ptr<QAction>> m_actions;
    std::vector<std::unique_ptr<ShortcutItem>> m_items;
};

void tst_CommandsFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // The settings are in place before the action manager is created, and in the temporary
    // directory, so the user's own shortcuts have no part in the tests.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
}

void tst_CommandsFile::cleanup()
{
    // Drops the items but keeps the actions, which stay registered until the end of the run. An id
    // used by several tests, such as "Vortane.Copy", is therefore registered again with a new
    // action.
    m_items.clear();
}

// Returns plain pointers that are valid until cleanup(). The objects are owned through unique_ptr,
// so they stay in place when the vectors grow.
QList<ShortcutItem *> tst_CommandsFile::items(const QList<QPair<const char *, QString>> &entries)
{
    QList<ShortcutItem *> result;
    for (const auto &entry : entries) {
        m_actions.push_back(std::make_unique<QAction>());
        m_items.push_back(std::make_unique<ShortcutItem>());
        ShortcutItem *item = m_items.back().get();
        item->command = ActionManager::registerAction(m_actions.back().get(), entry.first);
        // An empty text leaves the key list empty. In a list a semicolon separates keys and a
        // comma the strokes of one key: "Ctrl+Shift+Z; Ctrl+Y" gives two sequences, "Ctrl+K,
        // Ctrl+C" one with two strokes.
        if (!entry.second.isEmpty())
            item->keySequences = QKeySequence::listFromString(entry.second,
                                                              QKeySequence::PortableText);
        result.append(item);
    }
    return result;
}

void tst_CommandsFile::writeMatchesGolden()
{
    const QString file = m_dir.filePath("golden.kms");
    QVERIFY(CommandsFile(file).writeScheme(
        items({{"Vortane.Copy", "Ctrl+C"}, {"Vortane.Unset", ""},
               {"Edit.Twice", "Ctrl+K, Ctrl+C"}, {"Edit.Escape", "Ctrl+Shift+Esc"}})));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(written.readAll());
    // The time of writing differs from run to run, so it is checked for its form and then replaced
    // by a fixed mark before the comparison with the stored file.
    const QRegularExpression date("Written by Vortane 3\\.6\\.1, "
                                  "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\. ");
    QVERIFY2(text.contains(date), qPrintable(text));
    text.replace(date, "Written by Vortane 3.6.1, <ISO>. ");
    TESTLIB_COMPARE_GOLDEN(text.toUtf8(), QStringLiteral(DATA_DIR "/export.kms"));
}

void tst_CommandsFile::read_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<Mapping>("expected");

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE KeyboardMappingScheme>\n";
    // A shortcut without a key is kept with an empty sequence. That tells a command with no key
    // from one that the scheme does not mention.
    QTest::newRow("without-key")
        << head + "<mapping><shortcut id=\"A.a\"/><shortcut id=\"A.b\">"
                  "<key value=\"Ctrl+B\"/></shortcut></mapping>"
        << Mapping{{"A.a", QKeySequence()}, {"A.b", QKeySequence("Ctrl+B")}};
    // The same pair in the other order: the entry without a key comes last, with no later element
    // to follow it.
    QTest::newRow("without-key-last")
        << head + "<mapping><shortcut id=\"A.b\"><key value=\"Ctrl+B\"/></shortcut>"
                  "<shortcut id=\"A.a\"/></mapping>"
        << Mapping{{"A.a", QKeySequence()}, {"A.b", QKeySequence("Ctrl+B")}};
    QTest::newRow("key-without-value")
        << head + "<mapping><shortcut id=\"A.a\"><key/></shortcut></mapping>"
        << Mapping{{"A.a", QKeySequence()}};
    // Reading does not stop at a repeated id; the later entry overwrites the earlier one.
    QTest::newRow("later-id-wins")
        << head + "<mapping><shortcut id=\"A.a\"><key value=\"F1\"/></shortcut>"
                  "<shortcut id=\"A.a\"><key value=\"F2\"/></shortcut></mapping>"
        << Mapping{{"A.a", QKeySequence("F2")}};
    // The name of the root element is not checked. "F1, F2" is one sequence of two strokes, not
    // two keys.
    QTest::newRow("other-root")
        << QByteArray("<scheme><shortcut id=\"A.a\"><key value=\"F1, F2\"/></shortcut></scheme>")
        << Mapping{{"A.a", QKeySequence("F1, F2")}};
    // The text ends inside the second key element. A.b is already known by its id, so it is
    // listed, but its key was never complete and stays empty.
    QTest::newRow("broken-xml-keeps-what-was-read")
        << QByteArray("<mapping><shortcut id=\"A.a\"><key value=\"F1\"/></shortcut>"
                      "<shortcut id=\"A.b\"><key value=\"F2\"")
        << Mapping{{"A.a", QKeySequence("F1")}, {"A.b", QKeySequence()}};
    // A key text that names no key drops its whole entry, whereas a missing key keeps the entry
    // with an empty sequence. Reading goes on with A.b.
    QTest::newRow("unknown-key-skipped")
        << QByteArray("<mapping><shortcut id=\"A.a\"><key value=\"Ctrl+Nokey\"/></shortcut>"
                      "<shortcut id=\"A.b\"><key value=\"F3\"/></shortcut></mapping>")
        << Mapping{{"A.b", QKeySequence("F3")}};
}

void tst_CommandsFile::read()
{
    QFETCH(QByteArray, contents);
    QFETCH(Mapping, expected);

    const QString file = m_dir.filePath("read.kms");
    QVERIFY(writeFile(file, contents));
    // The warning is expected for this row alone, because announcing it for the others would fail
    // them when it does not come.
    if (QByteArray(QTest::currentDataTag()) == "unknown-key-skipped")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no key"));
    QCOMPARE(CommandsFile(file).readScheme(), expected);
}

void tst_CommandsFile::strayKeyStopsReading_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<Mapping>("expected");

    // The key belongs to no shortcut. What was read before it is kept, and A.b after it is no
    // longer reached.
    QTest::newRow("outside-shortcut")
        << QByteArray("<mapping><shortcut id=\"A.a\"><key value=\"F1\"/></shortcut>"
                      "<key value=\"F2\"/><shortcut id=\"A.b\"/></mapping>")
        << Mapping{{"A.a", QKeySequence("F1")}};
    // The first key closes the entry for further key elements, so a second one in the same
    // shortcut is treated like a key outside of it.
    QTest::newRow("second-key")
        << QByteArray("<mapping><shortcut id=\"A.a\"><key value=\"F1\"/><key value=\"F2\"/>"
                      "</shortcut><shortcut id=\"A.b\"/></mapping>")
        << Mapping{{"A.a", QKeySequence("F1")}};
    // Without an id there is nothing to file the key under, so reading stops at that key. A.a
    // before it remains with its empty sequence.
    QTest::newRow("shortcut-without-id")
        << QByteArray("<mapping><shortcut id=\"A.a\"/><shortcut><key value=\"F2\"/>"
                      "</shortcut><shortcut id=\"A.b\"/></mapping>")
        << Mapping{{"A.a", QKeySequence()}};
}

void tst_CommandsFile::strayKeyStopsReading()
{
    QFETCH(QByteArray, contents);
    QFETCH(Mapping, expected);

    const QString file = m_dir.filePath("stray.kms");
    QVERIFY(writeFile(file, contents));
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("SOFT ASSERT: \"!currentId.isEmpty\\(\\)\" in file .*"));
    QCOMPARE(CommandsFile(file).readScheme(), expected);
}

void tst_CommandsFile::missingFileReadsEmpty()
{
    // A missing file gives the same empty map as a scheme without entries, so callers cannot tell
    // the two apart by the result.
    QVERIFY(CommandsFile(m_dir.filePath("none.kms")).readScheme().isEmpty());
}

void tst_CommandsFile::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// A scheme to import may come from anywhere.
void tst_CommandsFile::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    const QString path = m_dir.filePath(QString("hostile-%1.kms").arg(QTest::currentDataTag()));
    // Taken from the reader itself, so the files made here follow the limit if it changes.
    const qint64 limit = CommandsFile::maxFileSize;
    // The returned object is held until the read is done, because it may have to keep the prepared
    // file in its state.
    const auto hostile = TestLib::makeHostileFile(kind, path, limit);
    QVERIFY(hostile->ok());
    // For the growing file no message is expected here; the empty result below is what counts.
    if (kind != TestLib::HostileFile::Growing) {
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Keyboard mapping scheme: "
                                                      + TestLib::hostileFileRefusal(kind, path,
                                                                                    limit)));
    }
    QVERIFY(CommandsFile(path).readScheme().isEmpty());
}

void tst_CommandsFile::entityReferences_data()
{
    TestLib::addEntityReferenceRows();
}

void tst_CommandsFile::entityReferences()
{
    QFETCH(int, references);
    const QString path = m_dir.filePath("entities.kms");
    QVERIFY(writeFile(path, TestLib::referringDocument("mapping", "<mapping><shortcut id=\"",
                                                       references,
                                                       "\"><key value=\"F1\"/></shortcut>"
                                                       "</mapping>\n")));
    // Beyond the permitted number of references the whole file is refused with a warning and
    // nothing is read from it.
    if (TestLib::entityReferencesRefused(references)) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable("Keyboard mapping scheme: "
                                        + TestLib::entityReferencesRefusal(path)));
        QVERIFY(CommandsFile(path).readScheme().isEmpty());
        return;
    }
    // Below the limit the references are expanded, so the id is the entity text repeated that many
    // times.
    QCOMPARE(CommandsFile(path).readScheme(),
             (Mapping{{TestLib::referredEntityText().repeated(references), QKeySequence("F1")}}));
}

void tst_CommandsFile::failedWriteReturnsFalse()
{
    QString error;
    // The parent folders do not exist and writing is not expected to create them. Failure must
    // show in the return value and in the error text.
    QVERIFY(!CommandsFile(m_dir.filePath("no/such/folder.kms"))
                 .writeScheme(items({{"Vortane.Copy", "Ctrl+C"}}), &error));
    QVERIFY(!error.isEmpty());
}

void tst_CommandsFile::roundTripUnderTranslation()
{
    SwappingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // The items are built from portable text, which the translator does not affect, so they hold
    // the real keys whatever the modifiers are called.
    const QList<ShortcutItem *> written = items({{"Trans.Ctrl", "Ctrl+A"},
                                                 {"Trans.Alt", "Alt+B"},
                                                 {"Trans.Shift", "Shift+Ctrl+F3, Alt+X"}});
    const QString file = m_dir.filePath("translated.kms");
    // Writing and reading both run under the translation, and the results are checked after it is
    // removed, because a failing check leaves the function at once.
    const bool ok = CommandsFile(file).writeScheme(written);
    const Mapping read = CommandsFile(file).readScheme();
    QCoreApplication::removeTranslator(&translator);

    QVERIFY(ok);
    // Compared first, so that an entry lost on the way shows up as a wrong count and not just as
    // an empty key.
    QCOMPARE(read.size(), written.size());
    for (const ShortcutItem *item : written)
        QCOMPARE(read.value(item->command->id().toString()), item->keySequences.value(0));
}

// A file written by hand in the user's language still names its keys.
void tst_CommandsFile::readsHandWrittenNativeText()
{
    const QString file = m_dir.filePath("native.kms");
    QVERIFY(writeFile(file, "<mapping><shortcut id=\"N.a\"><key value=\"Umschalt+F3\"/>"
                            "</shortcut></mapping>"));
    SwappingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const Mapping read = CommandsFile(file).readScheme();
    QCoreApplication::removeTranslator(&translator);
    // The expected key is built from key codes, so it does not depend on any parsing of names.
    QCOMPARE(read, Mapping({{"N.a", QKeySequence(Qt::SHIFT + Qt::Key_F3)}}));
}

void tst_CommandsFile::readAlternateKeys_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<KeyLists>("expected");

    // The main key comes first, then the alternates in file order; the next shortcut starts a list
    // of its own.
    QTest::newRow("after-key")
        << QByteArray("<mapping><shortcut id=\"A.a\"><key value=\"Ctrl+Shift+Z\"/>"
                      "<alternateKey value=\"Ctrl+Y\"/><alternateKey value=\"Alt+Backspace\"/>"
                      "</shortcut><shortcut id=\"A.b\"><key value=\"F1\"/></shortcut></mapping>")
        << KeyLists{{"A.a", {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y"),
                             QKeySequence("Alt+Backspace")}},
                    {"A.b", {QKeySequence("F1")}}};
    QTest::newRow("repeated-key-once")
        << QByteArray("<mapping><shortcut id=\"A.a\"><key value=\"F1\"/>"
                      "<alternateKey value=\"F1\"/></shortcut></mapping>")
        << KeyLists{{"A.a", {QKeySequence("F1")}}};
    // An alternate counts only after a main key. Without one the command stays listed with no keys
    // and F2 is not moved up; an empty main key, as in the next row, has the same effect.
    QTest::newRow("without-key")
        << QByteArray("<mapping><shortcut id=\"A.a\"><alternateKey value=\"F2\"/></shortcut>"
                      "</mapping>")
        << KeyLists{{"A.a", {}}};
    QTest::newRow("after-empty-key")
        << QByteArray("<mapping><shortcut id=\"A.a\"><key value=\"\"/>"
                      "<alternateKey value=\"F2\"/></shortcut></mapping>")
        << KeyLists{{"A.a", {}}};
    // An unknown main key drops the entry together with its alternates, so the map stays empty.
    QTest::newRow("after-unknown-key")
        << QByteArray("<mapping><shortcut id=\"A.a\"><key value=\"Ctrl+Nokey\"/>"
                      "<alternateKey value=\"F2\"/></shortcut></mapping>")
        << KeyLists{};
    // The alternate stands after both shortcuts are closed. It must be added neither to A.b just
    // before it nor to A.a, the last one that had a key.
    QTest::newRow("not-reaching-next-shortcut")
        << QByteArray("<mapping><shortcut id=\"A.a\"><key value=\"F1\"/></shortcut>"
                      "<shortcut id=\"A.b\"/><alternateKey value=\"F2\"/></mapping>")
        << KeyLists{{"A.a", {QKeySequence("F1")}}, {"A.b", {}}};
}

void tst_CommandsFile::readAlternateKeys()
{
    QFETCH(QByteArray, contents);
    QFETCH(KeyLists, expected);

    const QString file = m_dir.filePath("alternate.kms");
    QVERIFY(writeFile(file, contents));
    if (QByteArray(QTest::currentDataTag()) == "after-unknown-key")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no key"));
    QCOMPARE(CommandsFile(file).readSchemeKeys(), expected);

    // What a reader of the first key alone sees.
    Mapping firstKeys;
    // For an empty list value(0) gives an empty sequence, which is what readScheme() returns for a
    // command without keys.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        firstKeys.insert(it.key(), it.value().value(0));
    // The file is read a second time, and an announced message covers one occurrence, so it has to
    // be announced again.
    if (QByteArray(QTest::currentDataTag()) == "after-unknown-key")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no key"));
    QCOMPARE(CommandsFile(file).readScheme(), firstKeys);
}

// The first key stays in the key element, so a scheme with several keys per
// command still gives its first keys to readers that know only that element.
void tst_CommandsFile::alternateKeysRoundTrip()
{
    // Two keys, one key and none, so that each form an entry can take is written once.
    const QList<ShortcutItem *> written = items({{"Vortane.Redo", "Ctrl+Shift+Z; Ctrl+Y"},
                                                 {"Vortane.Copy", "Ctrl+C"},
                                                 {"Vortane.Unset", ""}});
    const QString file = m_dir.filePath("alternate-round-trip.kms");
    QVERIFY(CommandsFile(file).writeScheme(written));

    QFile text(file);
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QByteArray contents = text.readAll();
    // Fixes the exact text, including indentation and the order of the elements, since that is
    // what other readers of the file depend on.
    QVERIFY2(contents.contains("<shortcut id=\"Vortane.Redo\">\n  <key value=\"Ctrl+Shift+Z\"/>\n"
                               "  <alternateKey value=\"Ctrl+Y\"/>\n </shortcut>"),
             contents.constData());
    // The command without keys must come back with an empty list and not be missing.
    QCOMPARE(CommandsFile(file).readSchemeKeys(),
             (KeyLists{{"Vortane.Redo", {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}},
                       {"Vortane.Copy", {QKeySequence("Ctrl+C")}},
                       {"Vortane.Unset", {}}}));
}

// A key code may be any UTF-16 unit; one without its partner must not make the
// whole scheme unreadable.
void tst_CommandsFile::keyOfLoneSurrogate()
{
    QList<ShortcutItem *> written = items({{"Vortane.Before", "Ctrl+B"},
                                           {"Vortane.Lone", "Ctrl+L"},
                                           {"Vortane.After", "Ctrl+A"}});
    // Set as a code, because no key text could name it: 0xd800 is the first half of a surrogate
    // pair and no character by itself.
    written.at(1)->keySequences = {QKeySequence(int(Qt::CTRL) | 0xd800)};
    const QString file = m_dir.filePath("lone-surrogate.kms");
    QVERIFY(CommandsFile(file).writeScheme(written));
    const Mapping read = CommandsFile(file).readScheme();
    // The neighbours on both sides must survive: "Vortane.After" is read only if the file is still
    // well formed past the odd key. What the odd key itself reads back as is left open.
    QCOMPARE(read.value("Vortane.Before"), QKeySequence("Ctrl+B"));
    QCOMPARE(read.value("Vortane.After"), QKeySequence("Ctrl+A"));
}

// The tests show no window, so a plain QCoreApplication is enough to run them.
QTEST_GUILESS_MAIN(tst_CommandsFile)

#include "tst_commandsfile.moc"
