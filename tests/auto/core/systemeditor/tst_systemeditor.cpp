/*
 * Checks that SystemEditor hands a file to the desktop as a correctly encoded file URL and reports
 * when nothing can open it. The test object registers itself as handler for the "file" scheme, so
 * recordUrl() catches the URL instead of a real program being started.
 */
#include <core/systemeditor.h>

#include <QDesktopServices>
#include <QUrl>
#include <QtTest>

using namespace Core::Internal;

class tst_SystemEditor : public QObject
{
    Q_OBJECT

public slots:
    // Has to be a slot, because QDesktopServices calls the handler by its name.
    void recordUrl(const QUrl &url) { m_opened.append(url); }

private slots:
    void identity();
    void startEditorPassesTheFileAsFileUrl_data();
    void startEditorPassesTheFileAsFileUrl();
    void startEditorReportsFailure();

private:
    QList<QUrl> m_opened;
};

void tst_SystemEditor::identity()
{
    SystemEditor editor;
    QCOMPARE(editor.mimeTypes(), QStringList("application/octet-stream"));
    QCOMPARE(editor.id().toString(), QString("CorePlugin.OpenWithSystemEditor"));
    QCOMPARE(editor.displayName(), QString("System Editor"));
}

void tst_SystemEditor::startEditorPassesTheFileAsFileUrl_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("plain") << "/home/user/notes.txt";
    QTest::newRow("blank") << "/home/user/my notes.txt";
    // Parsed as URL text, this name would end at "a", with the rest taken as the fragment.
    QTest::newRow("hash-and-query-marks") << "/home/user/a#b?c.txt";
    QTest::newRow("percent") << "/home/user/100%.txt";
    // The percent sign itself must be encoded, or the name would come back as "a b.txt".
    QTest::newRow("looks-encoded") << "/home/user/a%20b.txt";
    QTest::newRow("non-ascii") << QString::fromUtf8("/home/user/caf\xc3\xa9 \xe6\x97\xa5.txt");
    QTest::newRow("quotes-and-newline") << "/home/user/it's \"x\"\n -rf.txt";
}

void tst_SystemEditor::startEditorPassesTheFileAsFileUrl()
{
    QFETCH(QString, fileName);

    m_opened.clear();
    QDesktopServices::setUrlHandler("file", this, "recordUrl");
    SystemEditor editor;
    QString error;
    const bool started = editor.startEditor(fileName, &error);
    // Unregistered before the checks, since a failing check leaves the function at once and the
    // handler would still answer in startEditorReportsFailure().
    QDesktopServices::unsetUrlHandler("file");

    QVERIFY(started);
    QVERIFY(error.isEmpty());
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first().scheme(), QString("file"));
    QCOMPARE(m_opened.first().toLocalFile(), fileName);
    // Launchers split the encoded URL at blanks and quotes; none may be left in it.
    const QByteArray encoded = m_opened.first().toEncoded();
    QVERIFY(!encoded.contains(' ') && !encoded.contains('"') && !encoded.contains('\n'));
    QVERIFY(encoded.startsWith("file://"));
}

void tst_SystemEditor::startEditorReportsFailure()
{
    // Nothing on the offscreen platform opens URLs.
    SystemEditor editor;
    QString error;
    QVERIFY(!editor.startEditor("/nonexistent/my notes.txt", &error));
    QCOMPARE(error, QString("Could not open url file:///nonexistent/my notes.txt."));
    // The error pointer is optional; the failure still shows in the return value.
    QVERIFY(!editor.startEditor("/nonexistent/my notes.txt", nullptr));
}

QTEST_MAIN(tst_SystemEditor)

#include "tst_systemeditor.moc"
