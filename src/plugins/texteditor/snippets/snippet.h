#pragma once

#include <QList>
#include <QString>

namespace TextEditor {

class NameMangler;

// A named text with "$name$" placeholders, as stored in snippet files. A
// snippet with an id comes from a built-in file; user snippets have none.
class Snippet
{
public:
    explicit Snippet(const QString &groupId, const QString &id = QString());

    struct PlaceholderRange
    {
        int start = 0; // offset into ParseResult::text, in UTF-16 units
        int length = 0;
        const NameMangler *mangler = nullptr; // one of the shared manglers, never owned
    };

    struct ParseResult
    {
        QString text;
        QString errorMessage; // only the template engine's message
        bool success = false;
        QList<PlaceholderRange> placeholders; // in the order they open
    };

    const QString &groupId() const { return m_groupId; }
    const QString &id() const { return m_id; }
    bool isBuiltIn() const { return !m_id.isEmpty(); }

    const QString &trigger() const { return m_trigger; }
    void setTrigger(const QString &trigger) { m_trigger = trigger; }
    const QString &content() const { return m_content; }
    void setContent(const QString &content) { m_content = content; }
    const QString &complement() const { return m_complement; }
    void setComplement(const QString &complement) { m_complement = complement; }

    bool isRemoved() const { return m_removed; }
    void setRemoved(bool removed) { m_removed = removed; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The content for a tool tip: placeholder names in bold, on one line.
    QString detailHtml() const;

    static bool isTriggerValid(const QString &trigger);
    static ParseResult parse(const QString &content);

private:
    bool m_removed = false;
    bool m_modified = false;
    QString m_groupId;
    QString m_id;
    QString m_trigger;
    QString m_content;
    QString m_complement;
};

} // namespace TextEditor
