#pragma once

#include "outputformat.h"
#include "utils_global.h"

#include <QObject>

QT_BEGIN_NAMESPACE
class QFont;
class QPlainTextEdit;
class QTextCharFormat;
QT_END_NAMESPACE

namespace Utils {

class OutputFormatterPrivate;

// Writes application output into a plain-text editor: coloured by kind, with
// ANSI colour sequences applied and a carriage return overwriting the line.
class ORBELIN_UTILS_EXPORT OutputFormatter : public QObject
{
    Q_OBJECT

public:
    OutputFormatter();
    ~OutputFormatter() override;

    QPlainTextEdit *plainTextEdit() const;
    virtual void setPlainTextEdit(QPlainTextEdit *plainText);

    void flush();

    virtual void appendMessage(const QString &text, const QTextCharFormat &format);
    virtual void appendMessage(const QString &text, OutputFormat format);
    virtual void handleLink(const QString &href);
    virtual void clearLastLine();

    QFont font() const;
    void setFont(const QFont &font);

protected:
    void initFormats();
    QTextCharFormat charFormat(OutputFormat format) const;

private:
    void append(const QString &text, const QTextCharFormat &format);

    OutputFormatterPrivate *d;
};

} // namespace Utils
