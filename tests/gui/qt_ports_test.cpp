// The Qt message boxes: the icon of each kind, Swedish buttons whatever the desktop's language,
// line breaks for carriage returns, and the answer of the button clicked.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

#include "gui/qt_ports.h"
#include "gui/work_indicator.h"
#include "platform/errors.h"

using namespace belmora;

// The slots are declared here and defined below, after the helpers they use; the QTEST_MAIN at the
// end provides the QApplication they all need for message boxes, cursors and progress dialogs.
class QtPortsTest : public QObject {
    Q_OBJECT

private slots:
    void messageBoxesShowTheKindsIconAndSwedishButtons();
    void returnEscapeAndTheCloseButtonAnswerAsTheQuestionSays();
    void aFileThatCannotBeOpenedSaysWhy();
    void longWorkShowsABusyPointerThenItsProgressAndMessagesTheOrdinaryPointer();
};

namespace {

// What the box showed while it was open. The timer callback fills it and the test reads it after
// show returns, so it must outlive the modal loop.
struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QStringList buttons;
};

// Looks at the message box once it is up and clicks the button with the caption `click`.
void answerBox(Seen& seen, const QString& click) {
    // A zero-delay single shot fires only once an event loop runs, here the modal loop that show
    // starts. So answerBox must be called before show, and the callback then finds the box as the
    // active modal widget.
    QTimer::singleShot(0, [&seen, click] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no message box up, nothing is recorded, and the comparisons after show meet the
        // default values of Seen.
        if (!box) return;
        seen.icon = box->icon();
        seen.text = box->text();
        QAbstractButton* toClick = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons << b->text();
            // Every caption is collected before any click, so seen.buttons lists all the buttons,
            // not only the one pressed.
            if (b->text() == click) toClick = b;
        }
        if (toClick)
            toClick->click();
        else
            box->done(0); // the captions are compared after the box is closed
    });
}

} // namespace

void QtPortsTest::messageBoxesShowTheKindsIconAndSwedishButtons() {
    // With an English default locale, the Swedish captions expected below cannot come from the
    // locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QtMessageBoxes boxes;
    struct Case {
        MessageKind kind;
        MessageButtons buttons;
        const char* click;
        QMessageBox::Icon icon;
        QStringList captions;
        Answer answer;
    };
    const Case cases[] = {
        {MessageKind::Confirmation, MessageButtons::YesNo, "Ja", QMessageBox::Question, {"Ja", "Nej"}, Answer::Yes},
        {MessageKind::Warning, MessageButtons::YesNo, "Nej", QMessageBox::Warning, {"Ja", "Nej"}, Answer::No},
        {MessageKind::Error, MessageButtons::Ok, "OK", QMessageBox::Critical, {"OK"}, Answer::Ok},
        {MessageKind::Information, MessageButtons::Ok, "OK", QMessageBox::Information, {"OK"}, Answer::Ok},
        {MessageKind::Plain, MessageButtons::Ok, "OK", QMessageBox::NoIcon, {"OK"}, Answer::Ok},
    };
    // For example, the Warning case clicks "Nej" and expects the Warning icon, the captions {"Ja",
    // "Nej"} and Answer::No.
    for (const Case& c : cases) {
        Seen seen;
        answerBox(seen, QString::fromLatin1(c.click));
        // The lines of the text are separated by carriage returns, and the box must show them as
        // newlines.
        const Answer answer = boxes.show(c.kind, c.buttons, "Skall ändringar i filen\rRör\rsparas?");
        QCOMPARE(seen.icon, c.icon);
        QCOMPARE(seen.text, QStringLiteral("Skall ändringar i filen\nRör\nsparas?"));
        // Sorting makes the comparison independent of the order the style lays the buttons out in;
        // "Ja" sorts before "Nej".
        seen.buttons.sort();
        QCOMPARE(seen.buttons, c.captions);
        QCOMPARE(answer, c.answer);
    }
}

void QtPortsTest::returnEscapeAndTheCloseButtonAnswerAsTheQuestionSays() {
    QtMessageBoxes boxes;
    // Return presses the default button, Escape the escape button, and Close the window's close.
    // The table fixes each answer; for example, YesNoDefaultNo answers No to both Return and
    // Escape.
    enum class Act { Return, Escape, Close };
    struct Case {
        MessageButtons buttons;
        Act act;
        Answer answer;
    };
    const Case cases[] = {
        {MessageButtons::YesNoCancel, Act::Return, Answer::Yes},
        {MessageButtons::YesNoCancel, Act::Escape, Answer::Cancel},
        {MessageButtons::YesNoCancel, Act::Close, Answer::Cancel},
        {MessageButtons::YesNoDefaultNo, Act::Return, Answer::No},
        {MessageButtons::YesNoDefaultNo, Act::Escape, Answer::No},
        {MessageButtons::YesNo, Act::Return, Answer::Yes},
        {MessageButtons::YesNo, Act::Escape, Answer::No},
    };
    for (const Case& c : cases) {
        QStringList captions;
        // The callback captures captions and c by reference. Both stay alive because show blocks
        // within this iteration until the box is closed.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* b : box->buttons()) captions << b->text();
            // Above the stay-on-top tool windows too.
            QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
            if (c.act == Act::Close)
                box->close();
            else
                QTest::keyClick(box, c.act == Act::Return ? Qt::Key_Return : Qt::Key_Escape);
        });
        QCOMPARE(boxes.show(MessageKind::Confirmation, c.buttons, "Fråga"), c.answer);
        // Only YesNoCancel may offer the cancel caption "Avbryt".
        QCOMPARE(captions.contains(QStringLiteral("Avbryt")), c.buttons == MessageButtons::YesNoCancel);
    }
}

void QtPortsTest::aFileThatCannotBeOpenedSaysWhy() {
    // Yields the message of the error openDocument throws, or an empty string when it throws none.
    auto why = [](const QString& path) -> std::string {
        try {
            QtShell().openDocument(path.toStdString());
        } catch (const BelmoraError& e) {
            return e.what();
        }
        return {};
    };
#if defined(Q_OS_WIN)
    // Windows opens a file by its type; a type that no program takes is said so.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString unknown = dir.filePath(QStringLiteral("lista.belmora-okand"));
    // The file is created empty; only its extension matters.
    QFile(unknown).open(QIODevice::WriteOnly);
    QCOMPARE(why(unknown), std::string("Programmet för filen kunde inte startas."));
#else
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QByteArray path = qgetenv("PATH");
    // PATH now holds only the empty temporary directory, so no xdg tool can be found and the first
    // message must name xdg-utils. The old PATH is put back at the end for the rest of the
    // process.
    qputenv("PATH", bin.path().toLocal8Bit());
    // Writes a shell script into that directory and makes it executable by its owner, so the next
    // lookup finds it.
    auto script = [&bin](const char* name, const char* body) {
        QFile file(bin.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("#!/bin/sh\n") + body + "\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    };
    const QString pdf = QStringLiteral("/tmp/Stalror.rrm.pdf");
    QVERIFY(why(pdf).find("xdg-utils") != std::string::npos);
    script("xdg-open", "exit 0");
    // With both tools present but xdg-mime printing nothing, there is no PDF viewer to name.
    script("xdg-mime", "exit 0");
    QVERIFY(why(pdf).find("inget program för PDF-filer") != std::string::npos);
    // With a viewer the desktop is asked to open it (the offscreen test platform has no
    // desktop to say yes).
    script("xdg-mime", "echo org.gnome.Evince.desktop");
    const std::string launched = why(pdf);
    QVERIFY2(launched.empty() || launched == "Programmet för filen kunde inte startas.", launched.c_str());
    qputenv("PATH", path);
#endif
}

void QtPortsTest::longWorkShowsABusyPointerThenItsProgressAndMessagesTheOrdinaryPointer() {
    // BitmapCursor is returned when no override cursor is set, so that case differs from both wait
    // and arrow.
    auto shape = [] { return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BitmapCursor; };
    auto progressWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) return p;
        return static_cast<QProgressDialog*>(nullptr);
    };
    QtWorkIndicator work;
    work.begin("Räknar om katalogen");
    QCOMPARE(shape(), Qt::WaitCursor);
    // The inner label is never shown; the dialog later carries the outer one.
    work.begin("Läser Panel.trm"); // work within work is part of it
    work.progress(0.5);
    work.end();
    // The outer work is still running after the inner end, so the busy pointer stays.
    QCOMPARE(shape(), Qt::WaitCursor);
    QVERIFY2(!progressWindow(), "no progress window before two seconds");

    Qt::CursorShape whileAsked = Qt::BitmapCursor;
    // While the box is open the pointer must be the arrow, and the wait cursor must come back
    // after it closes.
    QTimer::singleShot(0, [&] {
        whileAsked = shape();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
    });
    QtMessageBoxes().show(MessageKind::Plain, MessageButtons::Ok, "Fråga");
    QCOMPARE(whileAsked, Qt::ArrowCursor);
    QCOMPARE(shape(), Qt::WaitCursor);

    // Sleeping past two seconds lets the next progress report bring up the window.
    QTest::qSleep(2100);
    work.progress(0.25);
    QProgressDialog* shown = progressWindow();
    QVERIFY(shown);
    QCOMPARE(shown->labelText(), QStringLiteral("Räknar om katalogen…"));
    // Progress 0.25 is expected as the value 250, and the label as the outer text with an
    // ellipsis.
    QCOMPARE(shown->value(), 250);
    work.end();
    // Ending the outermost work removes both the dialog and every override cursor.
    QVERIFY(!progressWindow());
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(QtPortsTest)
#include "qt_ports_test.moc"
