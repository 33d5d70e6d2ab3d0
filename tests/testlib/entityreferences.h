#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTest>

namespace TestLib {

// The text of the entity that referringDocument() declares.
inline QString referredEntityText()
{
    return QString::fromLatin1("entity");
}

// A document declaring one entity and referring to it `references` times
// between before and after, for readers that bound how often a file refers
// to entities.
inline QByteArray referringDocument(const QByteArray &rootName, const QByteArray &before,
                                    int references, const QByteArray &after)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE " + rootName
           + " [<!ENTITY e \"" + referredEntityText().toLatin1() + "\">]>\n" + before
           + QByteArray("&e;").repeated(references) + after;
}

// A red picture of 4 by 4 pixels whose title refers to the entity.
inline QByteArray referringSvg(int references)
{
    return referringDocument(
        "svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><title>",
        references, "</title><rect width=\"4\" height=\"4\" fill=\"red\"/></svg>\n");
}

// Rows of a reader's table, with the column "references": a few references
// read as before, one past the limit (4096) refuses the file.
inline void addEntityReferenceRows()
{
    QTest::addColumn<int>("references");
    QTest::newRow("entity-referred-to-3-times") << 3;
    QTest::newRow("entity-referred-to-4097-times") << 4097;
}

inline bool entityReferencesRefused(int references)
{
    return references > 4096;
}

// What Utils::XmlEntityReferences says of such a file.
inline QString entityReferencesRefusal(const QString &path)
{
    return QString::fromLatin1("%1 refers to entities more than 4096 times.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace TestLib
