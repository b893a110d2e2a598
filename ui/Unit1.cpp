/*
 * Builds the main window and turns what the user sets in it into one conversion. The constructor
 * creates the controls, chains their tab order, adds the menus and then has FormCreate fill in the
 * starting values. Button clicks and menu entries reach their handlers through Handle. The
 * controls themselves hold the state: the dialog handlers write paths into the two edit fields,
 * and nothing is collected until BoutonCreerClick reads those fields, packs the selector positions
 * with wiring() and passes it all to ConversionRun.
 */
#include "Unit1.h"

#include "aproposde.h"
#include "desktop_centre.h"
#include "file_dialog.h"
#include "form_font.h"
#include "handler_guard.h"
#include "list_selector.h"
#include "message_box_reports.h"
#include "transparent_picture.h"
#include "unit1_layout.h"
#include "wiring_picture.h"

#include "remap/conversion_run.h"
#include "remap/wiring/capacity_table.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace ravelpin {

namespace {

// An item's position equals its line number, which wiring() relies on when it reads indexes back
// as lines: prefix "A" and count 3 give A0, A1, A2. A count of zero gives an empty list.
QStringList LineItems(const QString& prefix, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << prefix + QString::number(i);
    return items;
}

// Connects a click or a menu entry to its handler, behind the failure guard.
template <class Sender, class Signal>
void Handle(Sender* sender, Signal signal, TForm1* form, void (TForm1::*handler)(QObject*))
{
    // The lambda takes no argument, so the checked flag of clicked and triggered is dropped and
    // the handler gets the sender instead. Passing form as the context object ends the connection
    // when the form is destroyed.
    QObject::connect(sender, signal, form, [=] { Guarded([=] { (form->*handler)(sender); }); });
}

QPushButton* GlyphButton(const QString& name, const QString& glyph, const QString& caption,
                         const QRect& place, QWidget* parent)
{
    auto* button = new QPushButton(TransparentPicture(QImage(glyph)), caption, parent);
    button->setObjectName(name);
    button->setIconSize({16, 16});
    button->setGeometry(place);
    return button;
}

ListSelector* Selector(const QString& name, const QStringList& items, const QRect& place,
                       QWidget* parent)
{
    auto* selector = new ListSelector(items, parent);
    selector->setObjectName(name);
    selector->setGeometry(place);
    return selector;
}

} // namespace

// Set as the last step of the constructor, so code that runs while the window is being built still
// sees null here.
TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    // Set before the controls exist, so that they inherit it and Label1 is measured in this font
    // when createControls sizes it.
    setFont(FormFont());

    auto* client = new QWidget(this);
    client->setFixedSize(unit1::kClientArea);
    setCentralWidget(client);
    // Must come before orderTabs and FormCreate, which both dereference the control pointers
    // assigned here.
    createControls(client);
    orderTabs();
    createMenus();

    setWindowTitle(QStringLiteral("Change l'adressage d'une memoire."));
    setWindowIcon(QIcon(QStringLiteral(":/ravelpin.xpm")));
    // Ties the window to its layout's size hint; with the fixed client widget, the user cannot
    // resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    CentreOnFirstShow(this);
    FormCreate(this);
    Form1 = this;
}

TForm1::~TForm1()
{
    Form1 = nullptr;
}

void TForm1::createControls(QWidget* client)
{
    Label1 = new QLabel(QStringLiteral("Capacité memoire"), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(unit1::kLabel1);
    Label1->adjustSize(); // sized to its text, as the label of the original form

    // The list follows the choice numbers, so the selected index can serve directly as
    // CapacityChoice.
    QStringList capacities;
    for (int choice = 0; choice < kCapacityChoices; ++choice)
        capacities << QString::fromStdString(CapacityName(VaryingAddressPins(choice)));
    Mem = Selector(QStringLiteral("Mem"), capacities, unit1::kMem, client);

    Source = new QLineEdit(client);
    Source->setObjectName(QStringLiteral("Source"));
    Source->setGeometry(unit1::kSource);
    // The names run crosswise: BoutonDest is the folder button that fills Source, and BoutonSource
    // further down is the floppy button that fills Destination. Go by the connected handler, not
    // by the button's name.
    BoutonDest = GlyphButton(QStringLiteral("BoutonDest"), QStringLiteral(":/dossier.xpm"), {},
                             unit1::kBoutonDest, client);
    Handle(BoutonDest, &QPushButton::clicked, this, &TForm1::BoutonSourceClick);

    Destination = new QLineEdit(client);
    Destination->setObjectName(QStringLiteral("Destination"));
    Destination->setGeometry(unit1::kDestination);
    BoutonSource = GlyphButton(QStringLiteral("BoutonSource"), QStringLiteral(":/disquette.xpm"),
                               {}, unit1::kBoutonSource, client);
    Handle(BoutonSource, &QPushButton::clicked, this, &TForm1::BoutonDestClick);

    // Created before the selectors, so they lie above it.
    Image1 = new WiringPicture(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(unit1::kImage1.topLeft());

    const QStringList addressItems = LineItems(QStringLiteral("A"), kAddressPins);
    for (int k = 0; k < kAddressPins; ++k)
        AddressLists[static_cast<size_t>(k)] = Selector(
            QStringLiteral("A%1List").arg(k), addressItems, unit1::AddressSelector(k), client);
    const QStringList dataItems = LineItems(QStringLiteral("D"), kDataLines);
    for (int j = 0; j < kDataLines; ++j)
        DataLists[static_cast<size_t>(j)] =
            Selector(QStringLiteral("D%1List").arg(j), dataItems, unit1::DataSelector(j), client);

    BoutonCreer = GlyphButton(QStringLiteral("BoutonCreer"), QStringLiteral(":/creer.xpm"),
                              QStringLiteral("   Creer"), unit1::kBoutonCreer, client);
    Handle(BoutonCreer, &QPushButton::clicked, this, &TForm1::BoutonCreerClick);
}

void TForm1::createMenus()
{
    // Handle is a template over the sender, so a QAction gets the same guarded path to its handler
    // as a push button.
    const auto entry = [this](QMenu* menu, const QString& name, const QString& caption,
                              void (TForm1::*handler)(QObject*)) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        Handle(action, &QAction::triggered, this, handler);
    };

    QMenu* fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    fichier->setObjectName(QStringLiteral("Fichier1"));
    entry(fichier, QStringLiteral("Creer1"), QStringLiteral("&Creer"), &TForm1::Creer1Click);
    fichier->addSeparator()->setObjectName(QStringLiteral("N1"));
    entry(fichier, QStringLiteral("Quitter1"), QStringLiteral("&Quitter"), &TForm1::Quitter1Click);

    QMenu* aide = menuBar()->addMenu(QStringLiteral("&Aide"));
    aide->setObjectName(QStringLiteral("Aide1"));
    entry(aide, QStringLiteral("Aide2"), QStringLiteral("A&ide"), &TForm1::Aide2Click);
    aide->addSeparator()->setObjectName(QStringLiteral("N2"));
    entry(aide, QStringLiteral("AProposde1"), QStringLiteral("A &Propos de..."),
          &TForm1::AProposde1Click);
}

// Tab visits A8 before A7, and A15 after Creer, as users of the tool know it.
void TForm1::orderTabs()
{
    // The address indexes are written out by hand, so AddressLists needs at least 16 entries, and
    // a selector added beyond 15 would have to be added here too.
    std::vector<QWidget*> order{Mem, Source, Destination, BoutonSource, BoutonDest};
    for (int k : {0, 1, 2, 3, 4, 5, 6, 8, 7, 9, 10, 11, 12, 13, 14})
        order.push_back(AddressLists[static_cast<size_t>(k)]);
    for (auto* selector : DataLists)
        order.push_back(selector);
    order.push_back(BoutonCreer);
    order.push_back(AddressLists[15]);
    // Links neighbours pairwise from front to back; n controls need n - 1 links, hence the bound i
    // + 1.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    for (auto* control : order)
        control->setFocusPolicy(Qt::StrongFocus);
}

void TForm1::FormCreate(QObject*)
{
    // Starts from the straight wiring, where selector k shows line k, so A5List shows A5.
    for (int k = 0; k < kAddressPins; ++k)
        AddressLists[static_cast<size_t>(k)]->setCurrentIndex(k);
    Mem->setCurrentIndex(3);
    for (int j = 0; j < kDataLines; ++j)
        DataLists[static_cast<size_t>(j)]->setCurrentIndex(j);
    Source->setText(QDir::homePath() + QStringLiteral("/"));
    Destination->setText(QDir::homePath() + QStringLiteral("/test.bin"));
    Mem->setFocus();
}

LineWiring TForm1::wiring() const
{
    // Array position is the selector and the value is the item chosen in it: picking A8 in A7List
    // gives AddressLine[7] = 8. Selections are copied as they stand, without comparing them with
    // one another.
    LineWiring wiring;
    wiring.CapacityChoice = Mem->currentIndex();
    for (size_t k = 0; k < AddressLists.size(); ++k)
        wiring.AddressLine[k] = AddressLists[k]->currentIndex();
    for (size_t j = 0; j < DataLists.size(); ++j)
        wiring.DataPin[j] = DataLists[j]->currentIndex();
    return wiring;
}

void TForm1::BoutonCreerClick(QObject*)
{
    // Paths and wiring are read at the click, so text typed by hand counts as much as a path
    // picked in a dialog.
    MessageBoxReports reports(this);
    ConversionRun(Source->text().toStdString(), Destination->text().toStdString(), wiring(),
                  reports);
}

// The dialogs are made at their first use, which keeps the window's start
// quick; they then stay, and remember their last path, as long as the window.
TFileDialog* TForm1::dialog(TFileDialog*& made, TFileDialog::Kind kind, const QString& name)
{
    // made refers to the member pointer itself, so the assignment below is what lets the next
    // click find the same dialog. The window is its parent and deletes it.
    if (!made) {
        made = new TFileDialog(kind, this);
        made->setObjectName(name);
    }
    return made;
}

void TForm1::BoutonSourceClick(QObject*)
{
    TFileDialog* open = dialog(OpenDialog1, TFileDialog::Kind::Open, QStringLiteral("OpenDialog1"));
    // If Execute returns false, the field keeps its text.
    if (open->Execute())
        Source->setText(open->FileName());
}

void TForm1::BoutonDestClick(QObject*)
{
    TFileDialog* save = dialog(SaveDialog1, TFileDialog::Kind::Save, QStringLiteral("SaveDialog1"));
    if (save->Execute())
        Destination->setText(save->FileName());
}

void TForm1::Creer1Click(QObject* Sender)
{
    // Forwards to the button's handler, so the menu entry and the button start the same run.
    BoutonCreerClick(Sender);
}

void TForm1::Quitter1Click(QObject*)
{
    close();
}

// The help document of the current folder; else, for a program started from
// a desktop menu in a home folder without one, the copy installed with it.
void TForm1::Aide2Click(QObject*)
{
    const QFileInfo local(QDir::current(), QStringLiteral("doc/Notilex.htm"));
    // Resolved from the program's own folder: a program in /usr/bin looks for
    // /usr/share/ravelpin/Notilex.htm.
    const QFileInfo installed(
        QDir::cleanPath(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/../share/ravelpin/Notilex.htm")));
    // The first existing file wins, so a local copy hides the installed one. A directory of that
    // name does not count, and if neither file exists the click does nothing.
    for (const QFileInfo& help : {local, installed})
        if (help.isFile()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(help.absoluteFilePath()));
            return;
        }
}

void TForm1::AProposde1Click(QObject*)
{
    // Form2 is set by TForm2's constructor and nulled by its destructor, so the box must exist
    // before this entry is used. exec() blocks here until the box is closed.
    Form2->exec();
}

} // namespace ravelpin
