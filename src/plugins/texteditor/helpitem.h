#pragma once

#include <QMultiMap>
#include <QString>
#include <QUrl>

namespace TextEditor {

// The help topic of a text position: an identifier of the help collection
// (or a URL) and where on its page the item is described.
class HelpItem
{
public:
    // Which part of a reference page describes the item.
    enum Category {
        ClassOrNamespace,
        Enum,
        Typedef,
        Macro,
        Brief,
        Function,
        QmlComponent,
        QmlProperty,
        QmakeVariableOrFunction,
        Unknown
    };

    using Links = QMultiMap<QString, QUrl>;

    HelpItem();
    HelpItem(const QString &helpId, const QString &docMark, Category category,
             const Links &helpLinks = Links());

    QString helpId() const;
    QString docMark() const;
    Category category() const;
    // Looked up in the help collection on first use and kept.
    Links helpLinks() const;

    // Help pages for the id, or else an id that is itself a URL.
    bool isValid() const;
    // The item's description from its first page that has one; empty when
    // none has. Pages come from the help manager only.
    QString extractContent(bool extended) const;

private:
    QString m_helpId;
    QString m_docMark;
    Category m_category = Unknown;
    mutable Links m_helpLinks;
};

} // namespace TextEditor
