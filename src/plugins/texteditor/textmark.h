#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QTextBlock;
QT_END_NAMESPACE

namespace TextEditor {

class TextDocument;

// An annotation on one line of one file. Derived marks override the hooks;
// the object that creates a mark owns it.
class TextMark
{
public:
    TextMark(const QString &fileName, int lineNumber);
    virtual ~TextMark();

    virtual void updateLineNumber(int lineNumber);
    virtual void updateBlock(const QTextBlock &block);
    virtual void removedFromEditor();

    QString fileName() const { return m_fileName; }
    int lineNumber() const { return m_lineNumber; }
    int priority() const { return m_priority; }
    void setPriority(int priority) { m_priority = priority; }
    bool isVisible() const { return m_visible; }
    double widthFactor() const { return m_widthFactor; }
    void setWidthFactor(double factor) { m_widthFactor = factor; }

    TextDocument *baseTextDocument() const { return m_baseTextDocument; }
    void setBaseTextDocument(TextDocument *document) { m_baseTextDocument = document; }

private:
    Q_DISABLE_COPY(TextMark)

    TextDocument *m_baseTextDocument = nullptr;
    QString m_fileName;
    int m_lineNumber = 0;
    int m_priority = 1;
    bool m_visible = true;
    double m_widthFactor = 1.0;
};

} // namespace TextEditor
