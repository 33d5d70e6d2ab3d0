#pragma once

#include <QChar>
#include <QString>
#include <QTest>

namespace TestLib {

// Rows of texts an XML file cannot hold as they are, for a "text" and a
// "readBack" column: a surrogate without its partner is dropped, a pair is
// kept; a carriage return, where the format keeps one, comes back as itself.
inline void addOddXmlCharacterRows(const QString &carriageReturn = QString())
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");

    const QString pair = QString::fromUtf8("\xf0\x9f\x98\x80");
    QTest::newRow("lone-high-surrogate") << QString(QChar(0xd800)) + "x" << "x";
    QTest::newRow("lone-low-surrogate") << "x" + QString(QChar(0xdc00)) << "x";
    QTest::newRow("surrogate-pair") << pair << pair;
    if (!carriageReturn.isEmpty())
        QTest::newRow("carriage-return") << carriageReturn << carriageReturn;
}

} // namespace TestLib
