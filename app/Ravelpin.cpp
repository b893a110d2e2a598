#include "Ravelpin.h"

#include "top_level_report.h"

#include "ui/Unit1.h"
#include "ui/aproposde.h"
#include "ui/handler_guard.h"
#include "ui/selector_style.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>

namespace ravelpin {

namespace {

// Qt's file dialogs keep their last folder and view in a settings file of the
// user's; the program stores nothing, so their settings go where nothing can
// be written or read.
void KeepNoSettings()
{
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, nowhere);
}

} // namespace

Ravelpin::Ravelpin(const char* program)
    : ProgramArguments{1, {const_cast<char*>(program), nullptr}}, QApplication(argc, argv)
{
    // No display name: title bars show the windows' captions as they are.
    setApplicationName(QStringLiteral("Ravelpin"));
    setApplicationVersion(QStringLiteral("1.0.0.0"));
    setDesktopFileName(QStringLiteral("ravelpin"));
    setWindowIcon(QIcon(QStringLiteral(":/ravelpin.xpm")));
    setStyle(new SelectorStyle);
    KeepNoSettings();
    // The whole program speaks French, Qt's own dialogs and menus included,
    // whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (qtFrench_.load(QStringLiteral("qtbase_fr"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtFrench_);
    SetTopLevelReport(ShowTopLevelError);
}

// The about box goes first, then the main window.
Ravelpin::~Ravelpin()
{
    form2_.reset();
    form1_.reset();
    SetTopLevelReport({});
}

void Ravelpin::CreateWindows()
{
    form1_ = std::make_unique<TForm1>();
    form2_ = std::make_unique<TForm2>(form1_.get());
}

bool Ravelpin::Start()
{
    if (started_)
        return true;
    try {
        CreateWindows();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        form2_.reset();
        form1_.reset();
        ShowApplicationError(failure);
        return false;
    }
    started_ = true;
    return true;
}

int Ravelpin::Run()
{
    if (!Start())
        return 1;
    form1_->show();
    return exec();
}

bool Ravelpin::notify(QObject* receiver, QEvent* event)
{
    bool handled = true;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace ravelpin
