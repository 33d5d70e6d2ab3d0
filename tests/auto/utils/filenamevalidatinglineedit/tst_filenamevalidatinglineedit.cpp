/*
 * Pins down which file names FileNameValidatingLineEdit accepts and the exact message given for
 * each refusal. Tables feed the static checks for names and extensions, where an empty expected
 * message means that the input is valid. The remaining tests use a real line edit to check how the
 * two validations combine, when validation runs and how the first letter is capitalised.
 */
#include <utils/filenamevalidatinglineedit.h>

#include <QtTest>

using namespace Utils;

// Must match the validator's own list in content and order, since the message quotes it in full.
static const char devices[] = "CON,AUX,PRN,COM1,COM2,LPT1,LPT2,NUL";

class tst_FileNameValidatingLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void validateFileName_data();
    void validateFileName();
    void forbiddenCharacters_data();
    void forbiddenCharacters();
    void validateExtension_data();
    void validateExtension();
    void noMessagePointer();
    void extensionFailureHidesNameMessage();
    void firstCapitalLetter_data();
    void firstCapitalLetter();
};

void tst_FileNameValidatingLineEdit::validateFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allowDirectories");
    QTest::addColumn<QString>("message");

    const QString invalid = "Invalid character \"%1\".";
    // The placeholder takes the whole device list, not the name that matched, so "con" and "lpt2"
    // give the same message.
    const QString device = QString("Name matches MS Windows device. (%1).").arg(devices);

    QTest::newRow("plain") << "main.cpp" << false << QString();
    QTest::newRow("empty") << "" << false << "Name is empty.";
    // Both '#' and a space are forbidden here; only the one looked for first is reported.
    QTest::newRow("number-before-space") << "a#b c" << false << invalid.arg('#');
    QTest::newRow("space") << "a b" << false << "Name contains white space.";
    // Only the space character counts as white space, so a tab passes.
    QTest::newRow("tab-allowed") << "a\tb" << false << QString();
    // Allowing directories also changes the rule for '+': it is accepted without them and refused
    // with them.
    QTest::newRow("plus-no-dirs") << "a+b" << false << QString();
    QTest::newRow("plus-dirs") << "a+b" << true << invalid.arg('+');
    QTest::newRow("slash-no-dirs") << "dir/file" << false << invalid.arg('/');
    QTest::newRow("backslash-no-dirs") << "dir\\file" << false << invalid.arg('\\');
    QTest::newRow("slash-dirs") << "dir/file" << true << QString();
    QTest::newRow("dotdot") << "file..txt" << false << "Invalid characters \"..\".";
    QTest::newRow("dotdot-dirs") << "../up" << true << "Invalid characters \"..\".";
    QTest::newRow("con") << "con" << false << device;
    QTest::newRow("Con") << "Con" << false << device;
    QTest::newRow("lpt2") << "lpt2" << false << device;
    // Device names are compared with the whole name, ignoring case, so an extension is enough to
    // make one acceptable.
    QTest::newRow("con.txt") << "con.txt" << false << QString();
    QTest::newRow("com3") << "com3" << false << QString();
    // With directories allowed, the part after the separator is compared: "sub/nul" is checked as
    // "nul" and refused, while "nul.txt" passes. Both kinds of slash separate.
    QTest::newRow("sub/nul") << "sub/nul" << true << device;
    QTest::newRow("sub\\NUL") << "sub\\NUL" << true << device;
    QTest::newRow("sub/nul.txt") << "sub/nul.txt" << true << QString();
}

void tst_FileNameValidatingLineEdit::validateFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, allowDirectories);
    QFETCH(QString, message);

    QString error;
    QCOMPARE(FileNameValidatingLineEdit::validateFileName(name, allowDirectories, &error),
             message.isEmpty());
    // The message starts out empty and must remain so when the name is accepted.
    QCOMPARE(error, message);
}

void tst_FileNameValidatingLineEdit::forbiddenCharacters_data()
{
    QTest::addColumn<bool>("allowDirectories");
    QTest::addColumn<QString>("characters");

    // In the order in which they are looked for.
    QTest::newRow("with-directories") << true << ",^@=+{}[]~!?:&*\"|#%<>$'();` ";
    QTest::newRow("without-directories") << false << ",^@={}[]~!?:&*\"|#%<>$'();` /\\";
}

// Each character is reported when it is the only one, and wins over every
// later one in the list.
void tst_FileNameValidatingLineEdit::forbiddenCharacters()
{
    QFETCH(bool, allowDirectories);
    QFETCH(QString, characters);

    for (int i = 0; i < characters.size(); ++i) {
        const QChar c = characters.at(i);
        const QString expected = c == ' ' ? QString("Name contains white space.")
                                          : QString("Invalid character \"%1\".").arg(c);
        QString error;
        QVERIFY(!FileNameValidatingLineEdit::validateFileName("x" + QString(c) + "y",
                                                               allowDirectories, &error));
        QCOMPARE(error, expected);
        // Puts the character behind all those that follow it in the list. For i = 0 the name ends
        // with ',' and starts with '^', yet ',' must be reported: the order of the list decides,
        // not the position in the name.
        const QString later = characters.mid(i + 1);
        QVERIFY(!FileNameValidatingLineEdit::validateFileName(later + c, allowDirectories, &error));
        QCOMPARE(error, expected);
    }
}

void tst_FileNameValidatingLineEdit::validateExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<QString>("message");

    const QStringList headers = {"h", "hpp"};
    const QString headersMessage = "File extensions h, hpp are required:";
    // An empty list of extensions means that no extension is required.
    QTest::newRow("no-list") << "x" << QStringList() << QString();
    QTest::newRow("x.h") << "x.h" << headers << QString();
    QTest::newRow("x.hpp") << "x.hpp" << headers << QString();
    // Extensions are compared with regard to case, unlike device names.
    QTest::newRow("case") << "x.H" << headers << headersMessage;
    // Something must stand before the dot, so a bare ".h" is not enough.
    QTest::newRow("too-short") << ".h" << headers << headersMessage;
    QTest::newRow("no-dot") << "xh" << headers << headersMessage;
    // A single extension gets the singular wording of the message.
    QTest::newRow("one") << "x.c" << QStringList("cpp") << "File extension cpp is required:";
}

void tst_FileNameValidatingLineEdit::validateExtension()
{
    QFETCH(QString, name);
    QFETCH(QStringList, extensions);
    QFETCH(QString, message);

    QString error;
    QCOMPARE(FileNameValidatingLineEdit::validateExtension(name, extensions, &error),
             message.isEmpty());
    QCOMPARE(error, message);
}

// The message pointer is optional: with null, the functions still return their verdict.
void tst_FileNameValidatingLineEdit::noMessagePointer()
{
    QVERIFY(!FileNameValidatingLineEdit::validateFileName("a b", false, nullptr));
    QVERIFY(FileNameValidatingLineEdit::validateFileName("ab", false, nullptr));
    QVERIFY(!FileNameValidatingLineEdit::validateExtension("a", {"c"}, nullptr));
}

void tst_FileNameValidatingLineEdit::extensionFailureHidesNameMessage()
{
    FileNameValidatingLineEdit edit;
    edit.setRequiredExtensions({"cpp"});
    // This text breaks both rules, and the extension message is the one shown. The name message
    // appears only once the extension is right.
    edit.setText("a#b");
    QVERIFY(!edit.isValid());
    QCOMPARE(edit.errorMessage(), QString("File extension cpp is required:"));

    edit.setText("a#b.cpp");
    QCOMPARE(edit.errorMessage(), QString("Invalid character \"#\"."));

    edit.setText("dir/b.cpp");
    QVERIFY(!edit.isValid());
    edit.setAllowDirectories(true);
    // A property change alone does not re-validate.
    QVERIFY(!edit.isValid());
    // setAllowDirectories() leaves the earlier verdict in place, so callers must validate again
    // for "dir/b.cpp" to become valid.
    edit.validate();
    QVERIFY(edit.isValid());
}

void tst_FileNameValidatingLineEdit::firstCapitalLetter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("lower") << "e" << "E";
    QTest::newRow("word") << "ex" << "Ex";
    QTest::newRow("unicode-lower") << QString::fromUtf8("é") << QString::fromUtf8("É");
    // A lower-case letter outside the basic plane takes two code units.
    QTest::newRow("supplementary-lower") << QString::fromUtf8("\xF0\x90\x90\xA8x")
                                         << QString::fromUtf8("\xF0\x90\x90\x80x");
    QTest::newRow("digit") << "1a" << "1a";
    QTest::newRow("upper") << "Ab" << "Ab";
}

void tst_FileNameValidatingLineEdit::firstCapitalLetter()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    FileNameValidatingLineEdit edit;
    edit.setForceFirstCapitalLetter(true);
    // insert() adds the text at the cursor as typing would, so capitalising happens as a reaction
    // to the change.
    edit.insert(typed);
    QCOMPARE(edit.text(), shown);
    // Replacing the letter must leave the cursor at the end. Positions count code units, so the
    // supplementary row expects 3: two for the letter and one for "x".
    QCOMPARE(edit.cursorPosition(), shown.size());

    // Without the option, which is off by default, the text stays exactly as given.
    FileNameValidatingLineEdit off;
    off.setText(typed);
    QCOMPARE(off.text(), typed);
}

QTEST_MAIN(tst_FileNameValidatingLineEdit)

#include "tst_filenamevalidatinglineedit.moc"
