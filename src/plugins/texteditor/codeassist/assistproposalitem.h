#pragma once

#include <QIcon>
#include <QString>
#include <QVariant>

namespace TextEditor {

class TextEditorWidget;

// One entry of a proposal list. Its data decides how it applies: a string is
// a snippet, a quick-fix operation is performed, anything else replaces the
// typed prefix by the text.
class AssistProposalItem
{
public:
    AssistProposalItem();
    virtual ~AssistProposalItem();

    virtual QString text() const;
    // An item that implicitly applies may be inserted without a choice when
    // it is the only one.
    virtual bool implicitlyApplies() const;
    virtual bool prematurelyApplies(const QChar &typedCharacter) const;
    virtual void apply(TextEditorWidget *editorWidget, int basePosition) const;
    virtual void applyContextualContent(TextEditorWidget *editorWidget, int basePosition) const;
    virtual void applySnippet(TextEditorWidget *editorWidget, int basePosition) const;
    virtual void applyQuickFix(TextEditorWidget *editorWidget, int basePosition) const;

    void setText(const QString &text);
    const QString &detail() const;
    void setDetail(const QString &detail);
    const QIcon &icon() const;
    void setIcon(const QIcon &icon);
    const QVariant &data() const;
    void setData(const QVariant &data);
    // A higher order sorts first.
    int order() const;
    void setOrder(int order);

private:
    QIcon m_icon;
    QString m_text;
    QString m_detail;
    QVariant m_data;
    int m_order = 0;
};

} // namespace TextEditor
