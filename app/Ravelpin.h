#pragma once

#include <QApplication>
#include <QTranslator>

#include <memory>

namespace ravelpin {

class TForm1;
class TForm2;

// QApplication keeps the argument count and vector it is given for its whole
// life, so they must exist before it and outlive it.
struct ProgramArguments {
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
};

// The application: its title, icon, version and language, the two windows in
// the order they are made, and the outer guard of the event loop.
class Ravelpin : private ProgramArguments, public QApplication {
public:
    // Takes no command-line argument into account.
    explicit Ravelpin(const char* program);
    ~Ravelpin() override;

    // Makes the two windows, once. A failure meanwhile is shown in the
    // last-resort box, and false returned.
    bool Start();

    // Starts, shows the main window and runs the loop until it is closed;
    // returns 0, or 1 when the windows could not be made.
    int Run();

    // Hands a failure that escaped an event handler to the top-level report.
    bool notify(QObject* receiver, QEvent* event) override;

protected:
    virtual void CreateWindows();

private:
    QTranslator qtFrench_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    bool started_ = false;
};

} // namespace ravelpin
