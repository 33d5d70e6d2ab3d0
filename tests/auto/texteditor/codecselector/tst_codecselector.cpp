/*
 * Drives CodecSelector, the dialog that picks a text encoding, against real files opened as a
 * TextDocument. A typical test writes bytes to a file through openDocument, builds the dialog on
 * the resulting document, and reaches the label, list and buttons through SelectorParts. The fake
 * editor environment is shared by the whole run, so it has to be set up before a document is
 * opened. Where a message box or a blocking exec() is expected, a watcher that presses a button is
 * armed beforehand. The dialog reports a choice and a result; reloading is left to its caller, as
 * the last test shows.
 */
#include <texteditor/codeclistwidget.h>
#include <texteditor/codecselector.h>
#include <texteditor/textdocument.h>

#include <testlib/fakeeditorenvironment.h>
#include <testlib/modalbox.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using namespace TextEditor::Internal;

namespace {

// Latin-1 text that UTF-8 cannot decode.
const char latin1Bytes[] = "caf\xe9 gr\xfc\xdf\n";
// Both umlaut and sharp s exist in Latin-1, the euro sign does not. That makes this text encodable
// in windows-1252 but lossy in ISO-8859-1, which the save tests depend on.
const char utf8Bytes[] = "gr\xc3\xbc\xc3\x9f \xe2\x82\xac\n"; // "grüß €"

// A failed open yields a marker instead of an empty array, so it cannot be mistaken for a file
// that was read and found empty.
QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The dialog's parts, found as a user sees them.
struct SelectorParts
{
    // The label and list are looked up by type, the buttons by their text. A button with neither
    // known text is taken as Cancel, so a further button in the dialog would make that pointer
    // ambiguous. A renamed Reload or Save button leaves its pointer null.
    explicit SelectorParts(CodecSelector &dialog)
        : label(dialog.findChild<QLabel *>())
        , list(dialog.findChild<CodecListWidget *>())
    {
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->text() == "Reload with Encoding")
                reload = button;
            else if (button->text() == "Save with Encoding")
                save = button;
            else
                cancel = button;
        }
    }

    // A row reads "name / alias / alias"; section 0 keeps the part before the first separator, so
    // "ISO-8859-1 / latin1" gives "ISO-8859-1".
    QStringList names() const
    {
        QStringList result;
        for (int row = 0; row < list->count(); ++row)
            result << list->item(row)->text().section(" / ", 0, 0);
        return result;
    }

    // Matches the codec's first name exactly, not its aliases. If there is no such row the
    // selection stays as it was and false is returned, so callers must check the result.
    bool select(const QString &name)
    {
        const int row = names().indexOf(name);
        if (row >= 0)
            list->setCurrentRow(row);
        return row >= 0;
    }

    // These pointers belong to the dialog and are valid as long as it lives, even after the
    // SelectorParts object itself is gone.
    QLabel *label;
    CodecListWidget *list;
    QPushButton *reload = nullptr;
    QPushButton *save = nullptr;
    QPushButton *cancel = nullptr;
};

} // namespace

class tst_CodecSelector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void listsEveryCodecInMibOrder();
    void listWideEnoughForItsEntries();
    void fileNameShownAsText();
    void decodingErrorListsFittingCodecs();
    void decodingErrorOffersCodecOfSample_data();
    void decodingErrorOffersCodecOfSample();
    void sampleWithDroppedLead_data();
    void sampleWithDroppedLead();
    void itemWithAliasesSelectsFirstName();
    void buttonStates_data();
    void buttonStates();
    void buttonResults_data();
    void buttonResults();
    void saveThatLosesCharactersAsks_data();
    void saveThatLosesCharactersAsks();
    void reloadWithSelectedCodec();

private:
    // Returns null when the file cannot be written in full or the document does not open; tests
    // verify the pointer before using it.
    std::unique_ptr<TextDocument> openDocument(const QString &name, const QByteArray &bytes);

    TestLib::FakeEditorEnvironment m_env;
};

void tst_CodecSelector::initTestCase()
{
    // Test mode is switched on before the environment is set up, so that standard paths already
    // point to the test locations when it asks for them. If the check below fails, Qt Test runs
    // none of the tests.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp("text/x-csfake", "*.csfake"));
}

void tst_CodecSelector::cleanupTestCase()
{
    m_env.tearDown();
}

std::unique_ptr<TextDocument> tst_CodecSelector::openDocument(const QString &name,
                                                              const QByteArray &bytes)
{
    // Tests reuse names such as "plain.txt"; Truncate makes sure nothing of an earlier, longer
    // file is left behind the new bytes.
    const QString fileName = m_env.dir.filePath(name);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    // Closing flushes the buffered bytes, so the document reads the complete file from disk.
    file.close();
    auto document = std::make_unique<TextDocument>();
    QString error;
    // Undecodable bytes still count as Opened; the tests for them get a document back and then
    // look at hasDecodingError().
    if (document->open(&error, fileName, fileName) != Core::IDocument::OpenResult::Opened)
        return {};
    return document;
}

void tst_CodecSelector::listsEveryCodecInMibOrder()
{
    const auto document = openDocument("plain.txt", utf8Bytes);
    QVERIFY(document && !document->hasDecodingError());
    CodecSelector dialog(nullptr, document.get());
    SelectorParts parts(dialog);

    QCOMPARE(dialog.windowTitle(), QString("Text Encoding"));
    QCOMPARE(parts.label->text(), QString("Select encoding for \"plain.txt\"."));
    QCOMPARE(parts.list->property("ActivationMode"), QVariant(false));

    // Several numbers may name one codec, so rows are compared by the codec of each number.
    // (Qt's ICU build lists no negative numbers, which would come last.)
    QList<int> mibs = QTextCodec::availableMibs();
    // Pairs compare their first member first, and false sorts before true, so negative numbers go
    // to the end: 106, -2, 3 becomes 3, 106, -2.
    std::sort(mibs.begin(), mibs.end(), [](int a, int b) {
        return std::make_pair(a < 0, a) < std::make_pair(b < 0, b);
    });
    QStringList expected;
    for (const int mib : qAsConst(mibs))
        expected << QString::fromLatin1(QTextCodec::codecForMib(mib)->name());
    QCOMPARE(parts.names(), expected);

    // The document's codec is preselected, so both ways out are open.
    QCOMPARE(dialog.selectedCodec()->name(), QByteArray("UTF-8"));
    QVERIFY(parts.reload->isEnabled());
    QVERIFY(parts.save->isEnabled());
}

// The list is as wide as its longest entry beside the scroll bar, and never
// narrower than a plain list.
void tst_CodecSelector::listWideEnoughForItsEntries()
{
    CodecListWidget list;
    const QSize plain = list.sizeHint();
    list.addItem(QString(200, QLatin1Char('w')));
    // The expected width is built from the same parts the list has to make room for: its widest
    // entry, the vertical scroll bar and 4 pixels.
    const int wanted = list.sizeHintForColumn(0) + list.verticalScrollBar()->sizeHint().width() + 4;
    // Makes sure the entry really exceeds the plain width. Otherwise the lower bound would decide
    // the size and the comparison below would show nothing about the entry.
    QVERIFY(wanted > plain.width());
    QCOMPARE(list.sizeHint(), QSize(wanted, plain.height()));

    // After the long entry is gone the hint must shrink again, which shows that it follows the
    // present entries and is not kept from before.
    list.clear();
    list.addItem("w");
    QCOMPARE(list.sizeHint(), plain);
}

// A file name is outside input: markup in it shows as the text it is.
void tst_CodecSelector::fileNameShownAsText()
{
    const auto document = openDocument("<b>bold&amp;.txt", utf8Bytes);
    QVERIFY(document);
    CodecSelector dialog(nullptr, document.get());
    // The SelectorParts here is a temporary, but the label it found is owned by the dialog and
    // stays usable.
    QLabel *label = SelectorParts(dialog).label;
    QCOMPARE(label->text(), QString("Select encoding for \"<b>bold&amp;.txt\"."));
    // text() returns the source string whether or not it is rendered as markup, so the format has
    // to be checked too. QLabel's default, AutoText, would take the <b> for rich text.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void tst_CodecSelector::decodingErrorListsFittingCodecs()
{
    const auto document = openDocument("broken.txt", latin1Bytes);
    QVERIFY(document && document->hasDecodingError());
    CodecSelector dialog(nullptr, document.get());
    SelectorParts parts(dialog);

    QCOMPARE(parts.label->text(), QString("Select encoding for \"broken.txt\".\n"
                                          "The following encodings are likely to fit:"));
    const QStringList names = parts.names();
    // These single-byte codecs turn 0xe9, 0xfc and 0xdf into one character apiece and back into
    // the same byte, so the sample survives the round trip.
    for (const char *fits : {"ISO-8859-1", "ISO-8859-15", "windows-1252"})
        QVERIFY2(names.contains(fits), fits);
    // UTF-8 writes replacement characters back; the others change the tail.
    for (const char *misfit : {"UTF-8", "UTF-32", "Shift_JIS"})
        QVERIFY2(!names.contains(misfit), misfit);

    // UTF-8, the document's codec, is not offered: nothing is selected.
    QVERIFY(!dialog.selectedCodec());
    QVERIFY(!parts.reload->isEnabled());
    QVERIFY(!parts.save->isEnabled());
}

void tst_CodecSelector::decodingErrorOffersCodecOfSample_data()
{
    QTest::addColumn<QString>("codec");
    // The rows pass explicit lengths because their bytes contain zeros; without a length
    // QByteArray would stop at the first one.
    QTest::addColumn<QByteArray>("bytes");

    // "a", U+1F600, "\xe9", line feed; no byte order mark.
    QTest::newRow("utf-32le") << "UTF-32LE"
                              << QByteArray("a\0\0\0\0\xf6\x01\0\xe9\0\0\0\n\0\0\0", 16);
    QTest::newRow("utf-32be") << "UTF-32BE"
                              << QByteArray("\0\0\0a\0\x01\xf6\0\0\0\0\xe9\0\0\0\n", 16);
    // In UTF-16 the character is a surrogate pair: 0x1F600 - 0x10000 = 0xF600, giving 0xD83D and
    // 0xDE00, stored here low byte first as 3d d8 00 de.
    QTest::newRow("utf-16le") << "UTF-16LE"
                              << QByteArray("a\0\x3d\xd8\0\xde\xe9\0\n\0", 10);
}

// A sample holding a character beyond the BMP fails UTF-8; the codec it was
// written in must be offered.
void tst_CodecSelector::decodingErrorOffersCodecOfSample()
{
    QFETCH(QString, codec);
    QFETCH(QByteArray, bytes);

    QTextCodec *sampleCodec = QTextCodec::codecForName(codec.toLatin1());
    QVERIFY(sampleCodec);
    // Checks the table itself: the bytes must really be this text in the named codec before the
    // dialog is asked to offer it.
    QCOMPARE(sampleCodec->toUnicode(bytes), QString::fromUtf8("a\xf0\x9f\x98\x80\xc3\xa9\n"));
    const auto document = openDocument("sample.txt", bytes);
    QVERIFY(document && document->hasDecodingError());
    CodecSelector dialog(nullptr, document.get());
    QVERIFY2(SelectorParts(dialog).names().contains(codec), qPrintable(codec));
}

void tst_CodecSelector::sampleWithDroppedLead_data()
{
    QTest::addColumn<QByteArray>("lead");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<bool>("offered");

    // Decoding drops these bytes and encoding does not write them back.
    QTest::newRow("byte-order-mark") << QByteArray("\xef\xbb\xbf") << "UTF-8" << true;
    // Three escape sequences of three bytes make nine dropped bytes, over the limit of four, while
    // the three-byte mark above stays under it.
    QTest::newRow("more-than-four-bytes") << QByteArray("\x1b(B\x1b(B\x1b(B") << "ISO-2022-JP-2"
                                          << false;
}

// The sample is the start of the file; a codec whose round trip loses at
// most four leading bytes of it still fits.
void tst_CodecSelector::sampleWithDroppedLead()
{
    QFETCH(QByteArray, lead);
    QFETCH(QString, codec);
    QFETCH(bool, offered);

    // Without this check the row that expects false would also pass if Qt did not know the codec
    // at all.
    QVERIFY(QTextCodec::codecForName(codec.toLatin1()));
    QByteArray bytes = lead;
    // The filler line has 17 bytes, so with a three-byte lead the loop ends at 3 + 964 * 17 =
    // 16391. The Latin-1 bytes appended next cause the decoding error but lie outside the sample,
    // leaving the lead as the only thing that can upset a round trip.
    while (bytes.size() <= 16384)
        bytes += "plain ascii line\n";
    bytes += latin1Bytes; // past the sample
    const auto document = openDocument("lead.txt", bytes);
    QVERIFY(document && document->hasDecodingError());
    // The next two checks confirm that layout: the lead is kept in the sample and the undecodable
    // tail is not.
    QVERIFY(document->decodingErrorSample().startsWith(lead));
    QVERIFY(!document->decodingErrorSample().contains(latin1Bytes));
    CodecSelector dialog(nullptr, document.get());
    QCOMPARE(SelectorParts(dialog).names().contains(codec), offered);
}

void tst_CodecSelector::itemWithAliasesSelectsFirstName()
{
    const auto document = openDocument("plain.txt", utf8Bytes);
    QVERIFY(document);
    CodecSelector dialog(nullptr, document.get());
    SelectorParts parts(dialog);
    QTextCodec *latin1 = QTextCodec::codecForName("ISO-8859-1");
    // With no alias the row would hold a single name, and selecting it could not show that the
    // first of several is used.
    QVERIFY(!latin1->aliases().isEmpty());

    QStringList expected("ISO-8859-1");
    for (const QByteArray &alias : latin1->aliases())
        expected << QString::fromLatin1(alias);
    const int row = parts.names().indexOf("ISO-8859-1");
    QVERIFY(row >= 0);
    QCOMPARE(parts.list->item(row)->text(), expected.join(" / "));
    parts.list->setCurrentRow(row);
    QCOMPARE(dialog.selectedCodec(), latin1);
}

// Reload needs a selection and an unmodified document; Save needs a selection and a document
// without decoding error. A modified document with a decoding error therefore leaves both
// disabled.
void tst_CodecSelector::buttonStates_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("modify");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("reloadEnabled");
    QTest::addColumn<bool>("saveEnabled");

    QTest::newRow("clean") << QByteArray(utf8Bytes) << false << true << true << true;
    QTest::newRow("modified") << QByteArray(utf8Bytes) << true << true << false << true;
    QTest::newRow("nothing-selected") << QByteArray(utf8Bytes) << false << false << false << false;
    QTest::newRow("decoding-error") << QByteArray(latin1Bytes) << false << true << true << false;
    QTest::newRow("decoding-error-modified")
        << QByteArray(latin1Bytes) << true << true << false << false;
}

void tst_CodecSelector::buttonStates()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, modify);
    QFETCH(bool, select);
    QFETCH(bool, reloadEnabled);
    QFETCH(bool, saveEnabled);
    const auto document = openDocument("states.txt", bytes);
    QVERIFY(document);
    if (modify)
        QTextCursor(document->document()).insertText("x");
    QCOMPARE(document->isModified(), modify);

    CodecSelector dialog(nullptr, document.get());
    SelectorParts parts(dialog);
    // UTF-8 is preselected for the UTF-8 rows, so the case without a selection has to clear it
    // explicitly.
    if (select)
        QVERIFY(parts.select("ISO-8859-1"));
    else
        parts.list->clearSelection();
    QCOMPARE(parts.reload->isEnabled(), reloadEnabled);
    QCOMPARE(parts.save->isEnabled(), saveEnabled);

    // Return on an item (as a double click) reloads, when reloading is open.
    dialog.setResult(-1);
    // The -1 set above stays in place if the key press is ignored, which is what the rows with
    // Reload disabled expect.
    QTest::keyClick(parts.list, Qt::Key_Return);
    QCOMPARE(dialog.result(), reloadEnabled ? int(CodecSelector::Reload) : -1);
}

void tst_CodecSelector::buttonResults_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");

    QTest::newRow("reload") << "Reload with Encoding" << int(CodecSelector::Reload);
    QTest::newRow("save") << "Save with Encoding" << int(CodecSelector::Save);
    QTest::newRow("cancel") << "Cancel" << int(CodecSelector::Cancel);
}

void tst_CodecSelector::buttonResults()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    const auto document = openDocument("plain.txt", utf8Bytes);
    QVERIFY(document);
    CodecSelector dialog(nullptr, document.get());
    // Has to be armed before exec(), which blocks until the dialog is closed by the button press.
    const auto seen = TestLib::pressOnNextModalBox({button});
    QCOMPARE(dialog.exec(), result);
    QVERIFY(seen->shown);
    QCOMPARE(seen->missingButton, QString());
}

void tst_CodecSelector::saveThatLosesCharactersAsks_data()
{
    QTest::addColumn<QString>("fileName");
    // The literal of the no-break-space row is split in two because "b" is a hex digit and would
    // otherwise be read as part of the \xa0 escape.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("answer"); // empty: no question
    QTest::addColumn<int>("result");

    const QByteArray euro(utf8Bytes);
    QTest::newRow("encodable")
        << "euro.txt" << euro << "windows-1252" << QString() << int(CodecSelector::Save);
    QTest::newRow("lossy-cancelled")
        << "euro.txt" << euro << "ISO-8859-1" << "Cancel" << int(CodecSelector::Cancel);
    QTest::newRow("lossy-confirmed")
        << "euro.txt" << euro << "ISO-8859-1" << "Save" << int(CodecSelector::Save);
    // The name is shown as it stands, not as markup.
    QTest::newRow("markup-in-name")
        << "<img src=x><b>euro.txt" << euro << "ISO-8859-1" << "Cancel"
        << int(CodecSelector::Cancel);
    // The plain text has a space where the file keeps the no-break space.
    QTest::newRow("no-break-space")
        << "euro.txt" << QByteArray("a\xc2\xa0" "b\n") << "US-ASCII" << "Cancel"
        << int(CodecSelector::Cancel);
}

void tst_CodecSelector::saveThatLosesCharactersAsks()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, codec);
    QFETCH(QString, answer);
    QFETCH(int, result);
    const auto document = openDocument(fileName, bytes);
    QVERIFY(document);
    CodecSelector dialog(nullptr, document.get());
    SelectorParts parts(dialog);
    QVERIFY(parts.select(codec));

    // Rows that expect no question still get a watcher that presses Cancel, so a box that appears
    // by mistake is closed and reported through seen->shown instead of blocking the test.
    const auto seen = TestLib::pressOnNextModalBox({answer.isEmpty() ? "Cancel" : answer}, 500);
    parts.save->click();
    QCOMPARE(dialog.result(), result);
    QCOMPARE(seen->shown, !answer.isEmpty());
    if (seen->shown) {
        // The two-argument arg() fills both places in one pass, so a percent sign in the name
        // would not be replaced in turn.
        QCOMPARE(seen->text, QString("The encoding \"%1\" cannot represent every "
                                     "character of \"%2\". Saving loses the characters "
                                     "it cannot encode.").arg(codec, fileName));
        QCOMPARE(seen->textFormat, Qt::PlainText);
    }
    // The dialog itself changes neither the file nor the document.
    QCOMPARE(readAll(document->filePath().toString()), bytes);
    QCOMPARE(document->codec()->name(), QByteArray("UTF-8"));
    // 600 is longer than the 500 given to the watcher, so it cannot live on and answer the box of
    // the next row.
    QTest::qWait(600); // let an unused box watcher run out
}

void tst_CodecSelector::reloadWithSelectedCodec()
{
    const auto document = openDocument("latin1.txt", latin1Bytes);
    QVERIFY(document && document->hasDecodingError());
    CodecSelector dialog(nullptr, document.get());
    SelectorParts parts(dialog);
    QVERIFY(parts.select("ISO-8859-1"));
    parts.reload->click();
    QCOMPARE(dialog.result(), int(CodecSelector::Reload));

    QString error;
    // The click merely set the result. The caller carries out the reload, with a dialog that must
    // still exist to name the codec.
    QVERIFY2(document->reload(&error, dialog.selectedCodec()), qPrintable(error));
    QVERIFY(!document->hasDecodingError());
    QCOMPARE(document->plainText(), QString::fromUtf8("caf\xc3\xa9 gr\xc3\xbc\xc3\x9f\n"));
    // The document was opened as UTF-8; a reload with a given codec also makes that codec the
    // document's own.
    QCOMPARE(document->codec()->name(), QByteArray("ISO-8859-1"));
}

// Supplies a main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_CodecSelector)

#include "tst_codecselector.moc"
