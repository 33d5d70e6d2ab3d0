#pragma once

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>

#include <QByteArray>
#include <QSet>
#include <QSharedPointer>

namespace CPlusPlus { class Name; }

namespace CppTools {
namespace Internal {

// The identifier spellings that can name a type, field, function or static
// in a document and in everything it includes, so that a pass looks up only
// names which can mean something. What included documents declare is kept
// between passes: after an edit of the main file, or for another file over
// the same headers, only the main file's own names are collected again.
class PotentialNames
{
public:
    struct Spellings
    {
        QSet<QByteArray> types;
        QSet<QByteArray> fields;
        QSet<QByteArray> functions;
        QSet<QByteArray> statics;
    };

    PotentialNames() = default;
    // Callable from any thread.
    PotentialNames(const CPlusPlus::Document::Ptr &doc, const CPlusPlus::Snapshot &snapshot);

    bool isType(const CPlusPlus::Name *name) const;
    bool isField(const CPlusPlus::Name *name) const;
    bool isFunction(const CPlusPlus::Name *name) const;
    bool isStatic(const CPlusPlus::Name *name) const;

private:
    bool contains(QSet<QByteArray> Spellings::*set, const CPlusPlus::Name *name) const;

    QSharedPointer<const Spellings> m_own;
    QSharedPointer<const Spellings> m_included;
};

} // namespace Internal
} // namespace CppTools
