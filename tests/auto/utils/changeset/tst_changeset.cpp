/*
 * Checks that a ChangeSet records edits given in positions of the original text, reports
 * collisions between them and applies them to a document through a cursor. Table rows are lists of
 * Op: record turns an Op into the matching call, and applied runs the set on a fresh document and
 * returns the text. Edits have to be recorded before apply, which uses them up. referenceResult
 * gets the same text in a second, simpler way, and the random test compares the two, so a change
 * to the rules for touching edits has to be made in both.
 */
#include <utils/changeset.h>

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>

using namespace Utils;

namespace {

// One recording call: kind 'r'eplace, 'i'nsert, 'd'elete (remove), 'm'ove,
// 'f'lip or 'c'opy, with positions a..d as the call takes them.
struct Op
{
    char kind;
    // Start of a range, or the position of an insert. Positions count in the original text and
    // ranges are half open: 0 and 2 mean the first two characters.
    int a;
    int b = 0;
    // Target of a move or copy, or the start of a flip's second range, which then ends at d.
    int c = 0;
    int d = 0;
    QString text = QString();
};

using Ops = QList<Op>;
using Results = QList<bool>;

// Passes on the call's own result. False for a colliding edit does not mean it was dropped: the
// table expects such edits in the final text all the same.
bool record(ChangeSet *changeSet, const Op &op)
{
    switch (op.kind) {
    case 'r': return changeSet->replace(op.a, op.b, op.text);
    case 'i': return changeSet->insert(op.a, op.text);
    case 'd': return changeSet->remove(op.a, op.b);
    case 'm': return changeSet->move(op.a, op.b, op.c);
    case 'f': return changeSet->flip(op.a, op.b, op.c, op.d);
    case 'c': return changeSet->copy(op.a, op.b, op.c);
    }
    qFatal("Unknown operation %c", op.kind);
    return false;
}

QString applied(ChangeSet *changeSet, const QString &text)
{
    QTextDocument document(text);
    QTextCursor cursor(&document);
    changeSet->apply(&cursor);
    return document.toPlainText();
}

struct Edit
{
    int pos;
    // Not adjusted when earlier edits eat into the range. Removing 2 to 3 and then 1 to 4 from
    // "abcdef" still takes three characters, "bde", and leaves "af".
    int length;
    QString text;
};

// The edits carried out one by one, each waiting one moved after every step.
QString referenceResult(const QString &original, const Ops &ops)
{
    QList<Edit> edits;
    for (const Op &op : ops) {
        switch (op.kind) {
        case 'r': edits.append({op.a, op.b - op.a, op.text}); break;
        case 'i': edits.append({op.a, 0, op.text}); break;
        case 'd': edits.append({op.a, op.b - op.a, QString()}); break;
        // A move is a removal followed by an insertion, so its target shifts like any later edit.
        // Moving 0 to 2 of "abcdef" to 4 first leaves "cdef", the target becomes 4 - 2 = 2, and
        // the result is "cdabef".
        case 'm':
            edits.append({op.a, op.b - op.a, QString()});
            edits.append({op.c, 0, original.mid(op.a, op.b - op.a)});
            break;
        case 'f':
            // Both texts come from the original, because the first replacement has already
            // overwritten what the second one must put in.
            edits.append({op.a, op.b - op.a, original.mid(op.c, op.d - op.c)});
            edits.append({op.c, op.d - op.c, original.mid(op.a, op.b - op.a)});
            break;
        case 'c': edits.append({op.c, 0, original.mid(op.a, op.b - op.a)}); break;
        }
    }
    QString text = original;
    for (int i = 0; i < edits.size(); ++i) {
        const Edit done = edits.at(i);
        text.replace(done.pos, done.length, done.text);
        for (int j = i + 1; j < edits.size(); ++j) {
            int &c = edits[j].pos;
            // A waiting edit at the very position of the finished one goes behind its new text.
            // With 2 to 5 of "abcdef" replaced by "XY", an insert of "Z" at 2 shifts to 4 and
            // gives "abXYZf". Under the rule below it would shift by 2 - 3 = -1 and land before
            // the replacement.
            if (c == done.pos)
                c += done.text.size();
            else if (c > done.pos)
                c += done.text.size() - done.length;
        }
    }
    return text;
}

} // namespace

// addColumn and QFETCH need these types known to the meta-type system. The macro has to stand at
// global scope, ahead of the first use.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Ops)
Q_DECLARE_METATYPE(Results)

class tst_ChangeSet : public QObject
{
    Q_OBJECT

private slots:
    void apply_data();
    void apply();
    void oneUndoStep();
    void lifecycle();
    void recordedOperations();
    void newLinesSurviveMoves();
    void matchesStepByStepApplication();
};

// The results column holds one value per call, in order. Where it contains false, the expected
// text pins down what becomes of the edits after a collision.
void tst_ChangeSet::apply_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Ops>("ops");
    QTest::addColumn<Results>("results");
    QTest::addColumn<QString>("expected");

    QTest::newRow("move") << "abcdef" << Ops{{'m', 0, 2, 4}} << Results{true} << "cdabef";
    QTest::newRow("move-backwards") << "abcdef" << Ops{{'m', 4, 6, 1}} << Results{true}
                                    << "aefbcd";
    QTest::newRow("move-to-range-end") << "abcdef" << Ops{{'m', 1, 3, 3}} << Results{true}
                                       << "abcdef";
    QTest::newRow("flip") << "abcdef" << Ops{{'f', 0, 1, 5, 6}} << Results{true} << "fbcdea";
    // The ranges differ in length: once "ab" has become "cde", the second one starts at 3 + 3 - 2
    // = 4.
    QTest::newRow("flip-unequal") << "ab-cde" << Ops{{'f', 0, 2, 3, 6}} << Results{true}
                                  << "cde-ab";
    QTest::newRow("copy") << "abc" << Ops{{'c', 0, 1, 3}} << Results{true} << "abca";
    QTest::newRow("inserts-at-one-position") << "ab" << Ops{{'i', 1, 0, 0, 0, "X"},
                                                           {'i', 1, 0, 0, 0, "Y"}}
                                             << Results{true, true} << "aXYb";
    QTest::newRow("touching-replacements") << "abcdef" << Ops{{'r', 1, 3, 0, 0, "x"},
                                                             {'r', 3, 5, 0, 0, "y"}}
                                           << Results{true, true} << "axyf";
    QTest::newRow("insert-after-removal") << "abcdef" << Ops{{'d', 2, 4}, {'i', 4, 0, 0, 0, "X"}}
                                          << Results{true, true} << "abXef";
    QTest::newRow("insert-at-replacement-start") << "abcdef"
                                                 << Ops{{'r', 2, 5, 0, 0, "XY"},
                                                        {'i', 2, 0, 0, 0, "Z"}}
                                                 << Results{true, true} << "abXYZf";
    QTest::newRow("replacement-after-insert") << "abcdef"
                                              << Ops{{'i', 2, 0, 0, 0, "Z"},
                                                     {'r', 2, 5, 0, 0, "XY"}}
                                              << Results{true, true} << "abZXYf";
    QTest::newRow("recorded-backwards") << "abcdef" << Ops{{'r', 4, 5, 0, 0, "E"},
                                                          {'r', 0, 1, 0, 0, "A"}}
                                        << Results{true, true} << "AbcdEf";
    // Position 2 lies inside 1 to 3, so the insert collides. It is still carried out, shifted by 1
    // - 2 to position 1, in front of the "R".
    QTest::newRow("insert-inside-replacement") << "abcdef"
                                               << Ops{{'r', 1, 3, 0, 0, "R"},
                                                      {'i', 2, 0, 0, 0, "I"}}
                                               << Results{true, false} << "aIRdef";
    // Colliding edits take the one-by-one fix-up; an insert at an executed
    // replacement's place still lands behind its text.
    QTest::newRow("colliding-insert-at-replacement-start")
        << "abcdef" << Ops{{'r', 1, 4, 0, 0, "XY"}, {'i', 2, 0, 0, 0, "Z"}, {'i', 1, 0, 0, 0, "W"}}
        << Results{true, false, false} << "aZXYWef";
    // The insert at 0 touches nothing, yet returns false, because one collision marks the set
    // until it is cleared.
    QTest::newRow("error-sticks") << "abcdef" << Ops{{'r', 1, 3, 0, 0, "R"},
                                                    {'i', 2, 0, 0, 0, "I"},
                                                    {'i', 0, 0, 0, 0, "Q"}}
                                  << Results{true, false, false} << "QaIRdef";
    // After the removal the start 2 becomes 0, so the replacement takes "ad", including a
    // character that was outside its range.
    QTest::newRow("replacement-across-removal") << "abcdef" << Ops{{'d', 1, 3},
                                                                  {'r', 2, 4, 0, 0, "X"}}
                                                << Results{true, false} << "Xef";
    QTest::newRow("range-containing-range") << "abcdef" << Ops{{'d', 2, 3}, {'d', 1, 4}}
                                            << Results{true, false} << "af";
    // A target inside the moved range is refused and leaves the text alone, unlike the colliding
    // edits above.
    QTest::newRow("move-into-itself") << "abcdef" << Ops{{'m', 0, 4, 2}} << Results{false}
                                      << "abcdef";
    QTest::newRow("move-onto-insert") << "abcdef" << Ops{{'i', 1, 0, 0, 0, "X"},
                                                        {'m', 3, 5, 1}}
                                      << Results{true, true} << "aXdebcf";
    QTest::newRow("move-target-inside-range") << "abcdef" << Ops{{'d', 2, 5}, {'m', 0, 1, 3}}
                                              << Results{true, false} << "abf";
    // Reported as false but still carried out: "abcdef" becomes "cdedef", then 2 to 5 of that is
    // replaced by "abc".
    QTest::newRow("flip-overlapping") << "abcdef" << Ops{{'f', 0, 3, 2, 5}} << Results{false}
                                      << "cdabcf";
    QTest::newRow("copy-across-insert") << "abcdef" << Ops{{'i', 2, 0, 0, 0, "X"},
                                                          {'c', 1, 4, 6}}
                                        << Results{true, false} << "abXcdefbcd";
}

void tst_ChangeSet::apply()
{
    QFETCH(QString, text);
    QFETCH(Ops, ops);
    QFETCH(Results, results);
    QFETCH(QString, expected);

    ChangeSet changeSet;
    Results recorded;
    for (const Op &op : ops)
        recorded << record(&changeSet, op);
    QCOMPARE(recorded, results);
    QCOMPARE(applied(&changeSet, text), expected);
}

void tst_ChangeSet::oneUndoStep()
{
    QTextDocument document;
    // setPlainText resets the undo history, so the edits of the change set are all there is to
    // undo.
    document.setPlainText(QLatin1String("one two three"));
    QTextCursor cursor(&document);
    ChangeSet changeSet;
    changeSet.replace(0, 3, QLatin1String("1"));
    changeSet.remove(3, 4);
    changeSet.insert(13, QLatin1String("!"));
    // The second range ends at 13, where the insert was recorded; touching there is no collision.
    changeSet.flip(4, 7, 8, 13);
    changeSet.apply(&cursor);
    QCOMPARE(document.toPlainText(), QLatin1String("1three two!"));
    document.undo();
    QCOMPARE(document.toPlainText(), QLatin1String("one two three"));
    // The one undo above must have taken back all four calls together, with nothing left on the
    // stack.
    QVERIFY(!document.isUndoAvailable());
}

void tst_ChangeSet::lifecycle()
{
    ChangeSet changeSet;
    QVERIFY(changeSet.isEmpty());
    QVERIFY(changeSet.replace(0, 2, QLatin1String("x")));
    QVERIFY(!changeSet.isEmpty());
    // Collides but is kept: "abcd" becomes "xcd", then the removal shifts from 1 to 0 and takes
    // "xc", which leaves "d".
    QVERIFY(!changeSet.remove(1, 3));
    QCOMPARE(applied(&changeSet, QLatin1String("abcd")), QLatin1String("d"));

    // Applying consumes the edits but not the collision.
    QVERIFY(changeSet.isEmpty());
    QVERIFY(!changeSet.insert(0, QLatin1String("y")));
    changeSet.clear();
    QVERIFY(changeSet.isEmpty());
    QVERIFY(changeSet.insert(0, QLatin1String("y")));
    QCOMPARE(applied(&changeSet, QLatin1String("abcd")), QLatin1String("yabcd"));
}

void tst_ChangeSet::recordedOperations()
{
    ChangeSet changeSet;
    QVERIFY(changeSet.move(ChangeSet::Range(1, 3), 5));
    QVERIFY(changeSet.flip(ChangeSet::Range(6, 7), ChangeSet::Range(8, 10)));
    QVERIFY(changeSet.insert(0, QLatin1String("t")));

    const QList<ChangeSet::EditOp> ops = changeSet.operationList();
    QCOMPARE(ops.size(), 3);
    QCOMPARE(ops.at(0).type, ChangeSet::EditOp::Move);
    // Pins the number too, so reordering the enumerators fails here.
    QCOMPARE(int(ops.at(0).type), 2);
    QCOMPARE(ops.at(0).pos1, 1);
    QCOMPARE(ops.at(0).length1, 2);
    QCOMPARE(ops.at(0).pos2, 5);
    QCOMPARE(ops.at(0).length2, 0);
    QCOMPARE(ops.at(1).type, ChangeSet::EditOp::Flip);
    QCOMPARE(ops.at(1).pos2, 8);
    QCOMPARE(ops.at(1).length2, 2);
    QCOMPARE(ops.at(2).type, ChangeSet::EditOp::Insert);
    QCOMPARE(ops.at(2).text, QLatin1String("t"));
}

void tst_ChangeSet::newLinesSurviveMoves()
{
    ChangeSet changeSet;
    // Both ranges contain a line break. A document holds these as block ends, which a cursor's
    // selected text shows as U+2029, so text read through a cursor must be converted back for the
    // comparison to hold.
    QVERIFY(changeSet.move(0, 4, 8));
    QVERIFY(changeSet.copy(4, 6, 0));
    QCOMPARE(applied(&changeSet, QLatin1String("ab\nc\nde\nf")), QLatin1String("\nd\nde\nab\ncf"));
}

// Random edits that touch only at their ends, recorded in random order, give
// the same text as carrying them out one by one.
void tst_ChangeSet::matchesStepByStepApplication()
{
    // The fixed seed makes a failing round come back on the next run.
    QRandomGenerator random(4711);
    for (int round = 0; round < 300; ++round) {
        QString original;
        const int length = random.bounded(1, 60);
        for (int i = 0; i < length; ++i)
            original += QChar('a' + random.bounded(26));

        // Both ends of the text are cuts, and as length is at least 1 they differ, so at least one
        // range is left once duplicates are gone.
        QList<int> cuts = {0, length};
        for (int i = random.bounded(8); i > 0; --i)
            cuts << random.bounded(length + 1);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        QList<int> freeRanges;
        for (int i = 0; i + 1 < cuts.size(); ++i)
            freeRanges << i;
        std::shuffle(freeRanges.begin(), freeRanges.end(), random);

        Ops ops;
        // Uses a range up, so no two edits change or read the same characters. Needs a free range
        // to be left.
        const auto takeRange = [&](int *start, int *end) {
            const int i = freeRanges.takeLast();
            *start = cuts.at(i);
            *end = cuts.at(i + 1);
        };
        const auto anyCut = [&] { return cuts.at(random.bounded(cuts.size())); };
        const auto anyText = [&] { return QString(random.bounded(4), QChar('A' + round % 26)); };
        for (int i = random.bounded(1, 10); i > 0; --i) {
            // Starts as an insert, the one kind that needs no free range; the other cases
            // overwrite kind and a.
            Op op{'i', anyCut()};
            const int kind = freeRanges.isEmpty() ? 0 : random.bounded(6);
            if (kind == 5 && freeRanges.size() < 2)
                continue;
            switch (kind) {
            case 0: op.text = anyText(); break;
            case 1: op.kind = 'r'; takeRange(&op.a, &op.b); op.text = anyText(); break;
            case 2: op.kind = 'd'; takeRange(&op.a, &op.b); break;
            // The target may be an end of the moved range itself but not a point inside it, since
            // a range runs between neighbouring cuts.
            case 3: op.kind = 'm'; takeRange(&op.a, &op.b); op.c = anyCut(); break;
            case 4: op.kind = 'c'; takeRange(&op.a, &op.b); op.c = anyCut(); break;
            case 5: op.kind = 'f'; takeRange(&op.a, &op.b); takeRange(&op.c, &op.d); break;
            }
            ops << op;
        }

        ChangeSet changeSet;
        for (const Op &op : ops)
            QVERIFY(record(&changeSet, op));
        QCOMPARE(applied(&changeSet, original), referenceResult(original, ops));
    }
}

QTEST_GUILESS_MAIN(tst_ChangeSet)

#include "tst_changeset.moc"
