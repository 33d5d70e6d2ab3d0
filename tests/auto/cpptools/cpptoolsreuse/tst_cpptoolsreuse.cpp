/*
 * Checks the helper functions shared by the C++ tools: the file size limit and bounded reading,
 * the tests for identifiers and keywords, and the lookups that start from a symbol, a cursor or
 * the open documents. The size limit is read from the environment once per process, so
 * limitFromEnvironment() runs this same program again for each value; limitInChild() is the part
 * that runs there and prints what the parent then parses. The symbol and macro tests parse small
 * sources with CppSnippet, and the last test puts stub documents into a document manager.
 */
#include <cpptools/cpptoolsreuse.h>

#include <core/documentmanager.h>
#include <core/idocument.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/macro.h>
#include <cplusplus/symbols.h>

#include <testlib/cppsnippet.h>
#include <testlib/processio.h>
#include <testlib/rerunself.h>

#include <extensionsystem/pluginmanager.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace CppTools;
using TestLib::CppSnippet;

namespace {

const char LimitVariable[] = "ORB_CPP_FILE_SIZE_LIMIT_MB";
// Serves twice: Qt Test takes it from the child's command line as the slot to run, and
// isLimitChild() finds it there to recognise the child. It has to match the slot's name exactly.
const char ChildFunction[] = "limitInChild";

bool isLimitChild()
{
    return QCoreApplication::arguments().contains(QLatin1String(ChildFunction));
}

// A document with a path and a fixed modified flag. save() refuses and reload() only reports
// success, so the path need not exist on disk.
class EditedDocument : public Core::IDocument
{
public:
    EditedDocument(const QString &path, bool modified) : m_modified(modified)
    {
        setId("Test.Document");
        setFilePath(Utils::FileName::fromString(path));
    }
    bool save(QString *, const QString &, bool) override { return false; }
    QString defaultPath() const override { return QString(); }
    QString suggestedFileName() const override { return QString(); }
    bool isModified() const override { return m_modified; }
    bool isSaveAsAllowed() const override { return false; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return true; }

private:
    bool m_modified;
};

} // anonymous namespace

class tst_CppToolsReuse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Listed like any other test, so it is called in the parent too, where it skips itself.
    void limitInChild();
    void limitFromEnvironment_data();
    void limitFromEnvironment();
    void limitUnsetAndReadOnce();
    void readWithoutLimitStopsPastTheSizeOnDisk_data();
    void readWithoutLimitStopsPastTheSizeOnDisk();

    void identifierChars_data();
    void identifierChars();
    void validIdentifier_data();
    void validIdentifier();
    void qtKeyword_data();
    void qtKeyword();

    void ownershipType_data();
    void ownershipType();
    void macroAtCursor_data();
    void macroAtCursor();
    void linkToSymbol();
    void modifiedFilesOncePerFile();
};

void tst_CppToolsReuse::initTestCase()
{
    // The limit is read once per process: the parent starts without it, each
    // value gets a child of its own.
    if (!isLimitChild())
        qunsetenv(LimitVariable);
}

// Runs only as a child: reports the limit it read and what it does with two
// files just below and just at the next megabyte above 10.
void tst_CppToolsReuse::limitInChild()
{
    if (!isLimitChild())
        QSKIP("run by limitFromEnvironment in a child process");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const int limit = fileSizeLimitInMb();
    // The parent searches the output for this text and for the lines printed below, so these
    // formats and the patterns in limitFromEnvironment() must change together.
    printf("limit=%d\n", limit);
    for (const qint64 size : {Q_INT64_C(10999999), Q_INT64_C(11000000)}) {
        QFile file(dir.filePath(QString::number(size) + QLatin1String(".cpp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the size without writing some 11 MB of data.
        QVERIFY(file.resize(size));
        file.close();
        const QFileInfo info(file.fileName());
        // The path is printed because the directory is a temporary one of the child's, and the
        // parent needs it to check the warning.
        printf("%lld %s skipped=%d\n", size, qPrintable(info.absoluteFilePath()),
               int(skipFileDueToSizeLimit(info, limit)));
    }
    fflush(stdout);
}

void tst_CppToolsReuse::limitFromEnvironment_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("limit");

    // Empty, unreadable and negative values come out as 0 like a plain zero, and 0 means no limit:
    // the parent then expects neither file to be skipped.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("negative") << "-3" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("ten") << "10" << 10;
}

void tst_CppToolsReuse::limitFromEnvironment()
{
    QFETCH(QString, value);
    QFETCH(int, limit);

    const TestLib::SelfRun run = TestLib::rerunSelf({QLatin1String(ChildFunction)},
                                                    QLatin1String(LimitVariable), value);
    // Checked first, as an exit code says something only about a child that has ended.
    QVERIFY2(run.finished, run.output.constData());
    QVERIFY2(run.exitCode == 0, run.output.constData());
    const QString output = QString::fromLocal8Bit(run.output);
    // The newline is part of the search: without it, an expected limit=1 would also be found in
    // limit=10.
    QVERIFY2(output.contains(QStringLiteral("limit=%1\n").arg(limit)), qPrintable(output));

    // In multiline mode ^ and $ match at each line, which finds the child's lines among the other
    // test output.
    const QRegularExpression fileLine(QStringLiteral("^(\\d+) (.*) skipped=(\\d)$"),
                                      QRegularExpression::MultilineOption);
    QMap<qint64, QString> paths;
    QMap<qint64, bool> skipped;
    for (auto it = fileLine.globalMatch(output); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        paths.insert(match.captured(1).toLongLong(), match.captured(2));
        skipped.insert(match.captured(1).toLongLong(), match.captured(3) == QLatin1String("1"));
    }
    // Has to come before the lookups: value() returns false for a size that is not there, which
    // would pass for a file that was not skipped.
    QCOMPARE(skipped.size(), 2);
    // Sizes count in whole millions of bytes. With a limit of 10, 10999999 bytes count as 10,
    // which is not above it, while 11000000 count as 11 and are skipped.
    QCOMPARE(skipped.value(10999999), false);
    QCOMPARE(skipped.value(11000000), limit == 10);

    const QString warning = QStringLiteral(
                "Files to process limited by ORB_CPP_FILE_SIZE_LIMIT_MB, skipping");
    QCOMPARE(output.count(warning), limit == 10 ? 1 : 0);
    if (limit == 10) {
        // Two arguments in one arg() call are filled in together, so a percent sign in the path is
        // not taken for a place marker.
        const QString expectedLine = QStringLiteral("%1 \"%2\"").arg(warning,
                                                                  paths.value(11000000));
        QVERIFY2(output.contains(expectedLine), qPrintable(output));
    }
}

void tst_CppToolsReuse::limitUnsetAndReadOnce()
{
    // The variable is unset at this point, so the first call gives 0 and fixes it for the process.
    // The 10 set afterwards must not show in the second call.
    QCOMPARE(fileSizeLimitInMb(), 0);
    qputenv(LimitVariable, "10");
    QCOMPARE(fileSizeLimitInMb(), 0);
    qunsetenv(LimitVariable);
}

void tst_CppToolsReuse::readWithoutLimitStopsPastTheSizeOnDisk_data()
{
    QTest::addColumn<QString>("target"); // what the include links to; empty: a file of its own
    QTest::addColumn<qint64>("sparseSize"); // the file's size, all hole; 0: written out
    QTest::addColumn<QString>("warning"); // empty: read

    const QString readsOn("^File reads on past its size on disk, skipping \".*/x.h\"$");
    QTest::newRow("file") << QString() << qint64(0) << QString();
    // Both /proc entries give their size as 0 although they have content, so the size alone cannot
    // decide. This one reads on past the allowance and is refused; the next ends soon and is read.
    QTest::newRow("proc-endless") << QString("/proc/self/pagemap") << qint64(0) << readsOn;
    QTest::newRow("proc-short") << QString("/proc/self/stat") << qint64(0) << QString();
    // 65000000 lies above 64 million but below 64 * 1024 * 1024 = 67108864, so this row also
    // settles that a megabyte is a million bytes here.
    QTest::newRow("sparse-past-the-largest-taken")
        << QString() << qint64(65000000)
        << QString("^Files larger than 64 MB are left out of the code model, skipping "
                   "\".*/x.h\"$");
}

// Without a limit, a file that says 0 bytes on disk and reads on without end
// must still end, and one past the largest the code model takes is not read.
void tst_CppToolsReuse::readWithoutLimitStopsPastTheSizeOnDisk()
{
    QFETCH(QString, target);
    QFETCH(qint64, sparseSize);
    QFETCH(QString, warning);
    if (!target.isEmpty() && !QFileInfo(target).isReadable())
        QSKIP("No such file in /proc");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("x.h");
    if (!target.isEmpty()) {
        // The function is given the link, so the warning names x.h and not the target.
        QVERIFY(QFile::link(target, path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (sparseSize > 0)
            QVERIFY(file.resize(sparseSize));
        else
            file.write(QByteArray(3 * ReadSlackBytes, 'x'));
    }
    const bool read = warning.isEmpty();
    if (!read)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QByteArray contents;
    QString error;
    // Taken right before and right after the call, so that the difference is what the call read. A
    // negative count is treated as not available, and the last check is then left out.
    const qint64 before = TestLib::bytesReadByProcess();
    const Utils::TextFileFormat::ReadResult result
        = readFileWithinSizeLimit(path, nullptr, &contents, &error, 0);
    const qint64 bytesRead = TestLib::bytesReadByProcess() - before;
    QCOMPARE(result == Utils::TextFileFormat::ReadSuccess, read);
    if (!read)
        QCOMPARE(result, Utils::TextFileFormat::ReadTooLargeError);
    // This is the length of the plain file written above: that row fits with its whole content,
    // and the endless one has to stop within the same bound.
    QVERIFY(contents.size() <= 3 * ReadSlackBytes);
    // A file that is too large by its size must be turned away before its content is read: of
    // 65000000 bytes, fewer than 65536 may have been.
    if (sparseSize > 0 && before >= 0)
        QVERIFY2(bytesRead < 65536, qPrintable(QString::number(bytesRead)));
}

void tst_CppToolsReuse::identifierChars_data()
{
    QTest::addColumn<QChar>("ch");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("later");
    QTest::addColumn<bool>("letterNumberOrUnderscore");

    QTest::newRow("letter") << QChar('q') << true << true << true;
    QTest::newRow("underscore") << QChar('_') << true << true << true;
    QTest::newRow("digit") << QChar('7') << false << true << true;
    QTest::newRow("e-acute") << QChar(0xe9) << true << true << true;
    // A digit outside ASCII follows the rule for digits: accepted later on, but not as the first
    // character.
    QTest::newRow("arabic-indic-five") << QChar(0x665) << false << true << true;
    // A character outside the basic plane arrives as two QChars, each judged alone. Both
    // identifier functions let either half pass, while isLetterNumberOrUnderscore() takes neither.
    QTest::newRow("high-surrogate") << QChar(0xd83d) << true << true << false;
    QTest::newRow("low-surrogate") << QChar(0xde00) << true << true << false;
    QTest::newRow("dollar") << QChar('$') << false << false << false;
    QTest::newRow("minus") << QChar('-') << false << false << false;
    QTest::newRow("null") << QChar() << false << false << false;
    QTest::newRow("no-break-space") << QChar(0xa0) << false << false << false;
}

void tst_CppToolsReuse::identifierChars()
{
    QFETCH(QChar, ch);
    QFETCH(bool, first);
    QFETCH(bool, later);
    QFETCH(bool, letterNumberOrUnderscore);
    QCOMPARE(isValidFirstIdentifierChar(ch), first);
    QCOMPARE(isValidIdentifierChar(ch), later);
    QCOMPARE(isLetterNumberOrUnderscore(ch), letterNumberOrUnderscore);
}

void tst_CppToolsReuse::validIdentifier_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    // No character breaks a rule, so empty text counts as valid; a caller that needs a name has to
    // check for emptiness itself.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("underscore-letter-digit") << "_x1" << true;
    QTest::newRow("leading-digit") << "1x" << false;
    QTest::newRow("minus-inside") << "a-b" << false;
    QTest::newRow("a-umlaut") << QString(QChar(0xe4)) << true;
    // U+1D49C is stored as the surrogates 0xD835 and 0xDC9C, so this holds only because each half
    // is accepted.
    QTest::newRow("outside-basic-plane") << QString::fromUcs4(U"x\U0001D49C") << true;
    QTest::newRow("trailing-space") << "ab " << false;
}

void tst_CppToolsReuse::validIdentifier()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidIdentifier(text), valid);
}

void tst_CppToolsReuse::qtKeyword_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keyword");

    for (const char *word : {"signals", "slots", "emit", "SIGNAL", "SLOT", "foreach", "forever"})
        QTest::newRow(word) << QString::fromLatin1(word) << true;
    // Case matters, and the singular forms count only in capitals: SLOT is a keyword, slot is not.
    QTest::newRow("Emit") << "Emit" << false;
    QTest::newRow("signal") << "signal" << false;
    QTest::newRow("slot") << "slot" << false;
    QTest::newRow("Slots") << "Slots" << false;
    QTest::newRow("SIGNALS") << "SIGNALS" << false;
    // As long as "forever" and different only in the last letter, so comparing the length or the
    // beginning is not enough.
    QTest::newRow("forevex") << "forevex" << false;
    QTest::newRow("Q_EMIT") << "Q_EMIT" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_CppToolsReuse::qtKeyword()
{
    QFETCH(QString, text);
    QFETCH(bool, keyword);
    // A piece of a longer text, as the highlighter passes it.
    const QString line = QLatin1String("x ") + text + QLatin1String(" y");
    // The piece starts at 2, behind "x ", and is followed by " y" and not by a terminator, so
    // isQtKeyword() has to keep to its length.
    QCOMPARE(isQtKeyword(line.midRef(2, text.size())), keyword);
}

void tst_CppToolsReuse::ownershipType_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<bool>("owning");

    // Only a variable that holds the object itself counts. A pointer or reference to a locker
    // releases nothing when it goes out of scope.
    QTest::newRow("mutex-locker") << "locker" << true;
    QTest::newRow("pointer-to-locker") << "lockerPointer" << false;
    QTest::newRow("reference-to-locker") << "lockerReference" << false;
    QTest::newRow("template-in-namespace") << "owned" << true;
    QTest::newRow("other-class") << "plain" << false;
    // The typedef leads to the class, whose own name counts.
    QTest::newRow("typedef-of-locker") << "aliased" << true;
    QTest::newRow("builtin") << "number" << false;
    QTest::newRow("function") << "f" << false;
}

void tst_CppToolsReuse::ownershipType()
{
    QFETCH(QString, variable);
    QFETCH(bool, owning);

    // QMutexLocker and Plain are both empty classes with different results, so the type is
    // recognised by its name and not by what it declares.
    const CppSnippet snippet(
            "class QMutexLocker {};\n"
            "namespace std { template <class T> class unique_ptr {}; }\n"
            "class Plain {};\n"
            "typedef QMutexLocker Locker;\n"
            "void f()\n"
            "{\n"
            "    QMutexLocker locker;\n"
            "    QMutexLocker *lockerPointer = nullptr;\n"
            "    QMutexLocker &lockerReference = locker;\n"
            "    std::unique_ptr<int> owned;\n"
            "    Plain plain;\n"
            "    Locker aliased;\n"
            "    int number = 0;\n"
            "}\n");
    CPlusPlus::Symbol *symbol = snippet.symbol(variable);
    QVERIFY2(symbol, qPrintable(snippet.diagnostics().join('\n')));
    const CPlusPlus::LookupContext context(snippet.document(), snippet.snapshot());
    QCOMPARE(isOwnershipRAIIType(symbol, context), owning);
    // A null symbol is accepted and owns nothing.
    QVERIFY(!isOwnershipRAIIType(nullptr, context));
}

void tst_CppToolsReuse::macroAtCursor_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("macro");

    // The @ marks where the cursor goes, which the test gets from snippet.position().
    QTest::newRow("defined-name") << QByteArray("#define A 1\n#define @B A\nint x = B;\n")
                                  << QByteArray("B");
    // The definition line decides: the use of A there is not looked at.
    QTest::newRow("replacement-on-definition-line")
            << QByteArray("#define A 1\n#define B @A\nint x = B;\n") << QByteArray();
    // On a use, the macro standing there is found, not the A it expands to.
    QTest::newRow("use") << QByteArray("#define A 1\n#define B A\nint x = @B;\n")
                         << QByteArray("B");
    QTest::newRow("no-macro") << QByteArray("#define A 1\nint @y = A;\n") << QByteArray();
}

void tst_CppToolsReuse::macroAtCursor()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, macro);

    const CppSnippet snippet(text);
    QTextDocument textDocument(QString::fromUtf8(snippet.source()));
    QTextCursor cursor(&textDocument);
    // The texts are plain ASCII, so an offset in the source is also a position in the
    // QTextDocument.
    cursor.setPosition(snippet.position().offset);
    // The namespace has to be written out, because inside this class the bare name means the test
    // slot.
    const CPlusPlus::Macro *found = CppTools::macroAtCursor(cursor, snippet.document());
    QCOMPARE(found ? found->name() : QByteArray(), macro);
    // The lookup must leave the caller's cursor where it was.
    QCOMPARE(cursor.position(), snippet.position().offset);
}

void tst_CppToolsReuse::linkToSymbol()
{
    const CppSnippet snippet("int\n"
                             "atStart;\n"
                             "#define DECLARE int generated;\n"
                             "namespace N {     DECLARE\n"
                             "  int indented; }\n",
                             {}, QStringLiteral("/src/link.cpp"));

    QCOMPARE(CppTools::linkToSymbol(nullptr).begin, -1);
    QCOMPARE(CppTools::linkToSymbol(nullptr).end, -1);
    QVERIFY(CppTools::linkToSymbol(nullptr).fileName.isEmpty());

    TextEditor::TextEditorWidget::Link link = CppTools::linkToSymbol(snippet.symbol("atStart"));
    QCOMPARE(link.fileName, QStringLiteral("/src/link.cpp"));
    QCOMPARE(link.line, 2);
    QCOMPARE(link.column, 0);
    QCOMPARE(link.begin, -1);
    QCOMPARE(link.end, -1);

    link = CppTools::linkToSymbol(snippet.symbol("indented"));
    QCOMPARE(link.line, 5);
    QCOMPARE(link.column, 6);

    CPlusPlus::Symbol *generated = snippet.symbol("generated");
    QVERIFY(generated);
    QVERIFY(generated->isGenerated());
    // Symbol columns count from 1 and link columns from 0, so a symbol in column 1 would give 0 in
    // any case. Only with a larger column does the 0 below show that generated symbols are treated
    // differently; the spaces before DECLARE see to that.
    QVERIFY(generated->column() > 1);
    QCOMPARE(CppTools::linkToSymbol(generated).column, 0);
}

void tst_CppToolsReuse::modifiedFilesOncePerFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
                new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
    Core::DocumentManager documentManager(nullptr);

    const QString shared = dir.filePath("shared.cpp");
    const QString other = dir.filePath("other.cpp");
    // Four documents stand for three files, as two share a path. Three documents are modified, but
    // shared.cpp is among them twice, so two files are expected.
    EditedDocument first(shared, true);
    EditedDocument second(other, true);
    EditedDocument sameFile(shared, true);
    EditedDocument clean(dir.filePath("clean.cpp"), false);
    for (Core::IDocument *document :
         std::initializer_list<Core::IDocument *>{&first, &second, &sameFile, &clean}) {
        Core::DocumentManager::addDocument(document, false);
    }
    QCOMPARE(Core::DocumentManager::modifiedDocuments().size(), 3);

    const QList<Utils::FileName> files = modifiedFiles();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.count(Utils::FileName::fromString(shared)), 1);
    QCOMPARE(files.count(Utils::FileName::fromString(other)), 1);
    // In the manager's order: the first document of each file decides.
    QCOMPARE(files.first(), Core::DocumentManager::modifiedDocuments().first()->filePath());

    // The documents are locals that end before the document manager does, so they are taken out of
    // it while they still exist.
    for (Core::IDocument *document :
         std::initializer_list<Core::IDocument *>{&first, &second, &sameFile, &clean}) {
        Core::DocumentManager::removeDocument(document);
    }
    ExtensionSystem::PluginManager::setSettings(nullptr);
}

// A QCoreApplication is enough, so neither the parent nor the children it starts need a display.
QTEST_GUILESS_MAIN(tst_CppToolsReuse)

#include "tst_cpptoolsreuse.moc"
