/*
 * Runs a device test for as long as the dialog is open. The constructor asks the device for a
 * tester, connects its signals and starts it; messages then arrive as coloured lines until the
 * finished signal sets m_finished. That flag decides whether closing the dialog still has to stop
 * the test.
 */
#include "devicetestdialog.h"

#include <utils/orbassert.h>

#include <QBrush>
#include <QColor>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

// The device must not be null, as the initialiser list already calls it.
DeviceTestDialog::DeviceTestDialog(const IDevice::ConstPtr &deviceConfiguration, QWidget *parent)
    : QDialog(parent),
      m_deviceTester(deviceConfiguration->createDeviceTester()),
      m_textEdit(new QPlainTextEdit(this)),
      m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("Device Test"));
    resize(607, 580);
    m_textEdit->setReadOnly(true);
    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_textEdit);
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &DeviceTestDialog::reject);

    // A device without a tester leaves an empty dialog that can still be closed, since reject()
    // checks the pointer too.
    ORB_ASSERT(m_deviceTester, return);
    // createDeviceTester() takes no parent, so ownership passes to the dialog here.
    m_deviceTester->setParent(this);
    connect(m_deviceTester, &DeviceTester::progressMessage,
            this, &DeviceTestDialog::handleProgressMessage);
    connect(m_deviceTester, &DeviceTester::errorMessage,
            this, &DeviceTestDialog::handleErrorMessage);
    connect(m_deviceTester, &DeviceTester::finished, this, &DeviceTestDialog::handleTestFinished);
    // Comes after the connections, because a tester may emit signals before this call returns.
    m_deviceTester->testDevice(deviceConfiguration);
}

void DeviceTestDialog::reject()
{
    if (!m_finished && m_deviceTester)
        m_deviceTester->stopTest();
    QDialog::reject();
}

void DeviceTestDialog::handleProgressMessage(const QString &message)
{
    addText(message, QLatin1String("black"), false);
}

void DeviceTestDialog::handleErrorMessage(const QString &message)
{
    addText(message, QLatin1String("red"), false);
}

void DeviceTestDialog::handleTestFinished(DeviceTester::TestResult result)
{
    m_finished = true;
    // Only the text changes: the button keeps its reject role, so it still closes the dialog
    // through reject().
    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Close"));
    if (result == DeviceTester::TestSuccess)
        addText(tr("Device test finished successfully."), QLatin1String("blue"), true);
    else
        addText(tr("Device test failed."), QLatin1String("red"), true);
}

void DeviceTestDialog::addText(const QString &text, const QString &color, bool bold)
{
    // Starts from the current format to keep its other attributes. Colour and weight are set on
    // each call, or a line would inherit those of the line before.
    QTextCharFormat format = m_textEdit->currentCharFormat();
    format.setForeground(QBrush(QColor(color)));
    QFont font = format.font();
    font.setBold(bold);
    format.setFont(font);
    m_textEdit->setCurrentCharFormat(format);
    m_textEdit->appendPlainText(text);
}

} // namespace Internal
} // namespace ProjectExplorer
