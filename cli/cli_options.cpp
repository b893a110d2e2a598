/*
 * Turns the command line into an Options record and holds the help text. ParseOptions works in
 * stages whose order decides which mistake the user is told of: getopt_long collects the options,
 * a run of checks refuses combinations that contradict one another, the operands are counted
 * against what the mode needs, and only then are the capacity, the lists and the input format
 * parsed. Sources and Destinations then tell which files a conversion reads and writes, as --pair
 * and --descramble shift those roles between the operands and the pair.
 */
#include "cli_options.h"

#include "capacity_name.h"
#include "cli/design/design_wiring.h"
#include "cli/formats/output_format.h"
#include "cli_errors.h"
#include "failure_places.h"
#include "remap/wiring/line_weights.h"

#include <algorithm>
#include <charconv>
#include <getopt.h>
#include <string_view>

namespace ravelpin::cli {

namespace {

// Codes for options that have no letter. Starting at 256 keeps them clear of the characters
// getopt_long can return, among them the ':' and '?' that report errors.
enum LongOnly {
    kWriteWiring = 256,
    kVerify,
    kSum,
    kStrict,
    kAllowEmpty,
    kAllowPipes,
    kInfer,
    kMakeProbe,
    kSeed,
    kFromNetlist,
    kMemory,
    kCpu,
    kCpuAddress,
    kCpuData,
    kByteOrder,
    kChipByteOrder,
    kPair
};

// An option with a letter has that letter as its code, so one case in the switch serves both
// spellings; the letter must also be in the short option string passed to getopt_long. The
// all-null entry ends the table. getopt_long accepts unambiguous abbreviations, so a new name can
// make a shorter form that users type ambiguous.
constexpr option kOptions[] = {
    {"capacity", required_argument, nullptr, 'c'},
    {"address", required_argument, nullptr, 'a'},
    {"data", required_argument, nullptr, 'd'},
    {"wiring", required_argument, nullptr, 'w'},
    {"write-wiring", required_argument, nullptr, kWriteWiring},
    {"descramble", no_argument, nullptr, 'r'},
    {"verify", no_argument, nullptr, kVerify},
    {"sum", no_argument, nullptr, kSum},
    {"input-format", required_argument, nullptr, 'I'},
    {"output-format", required_argument, nullptr, 'O'},
    {"fill", required_argument, nullptr, 'f'},
    {"strict", no_argument, nullptr, kStrict},
    {"allow-empty", no_argument, nullptr, kAllowEmpty},
    {"allow-pipes", no_argument, nullptr, kAllowPipes},
    {"infer", no_argument, nullptr, kInfer},
    {"make-probe", required_argument, nullptr, kMakeProbe},
    {"seed", required_argument, nullptr, kSeed},
    {"from-netlist", required_argument, nullptr, kFromNetlist},
    {"memory", required_argument, nullptr, kMemory},
    {"cpu", required_argument, nullptr, kCpu},
    {"cpu-address", required_argument, nullptr, kCpuAddress},
    {"cpu-data", required_argument, nullptr, kCpuData},
    {"byte-order", required_argument, nullptr, kByteOrder},
    {"chip-byte-order", required_argument, nullptr, kChipByteOrder},
    {"pair", required_argument, nullptr, kPair},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// Reads 0 to 255 in decimal, or in hexadecimal after 0x, and throws UsageError otherwise. The
// prefix is cut off by hand since from_chars does not take it; without it "FF" is refused, as no
// decimal digit is found.
uint8_t ParseFill(std::string_view text)
{
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    const std::string_view digits = text.substr(hex ? 2 : 0);
    unsigned value = 256;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    // Each test catches a different text: "0x" leaves no digits, "-1" or a number too large for
    // unsigned sets error, "12h" stops before the end, and "256" fails only the range. The cast
    // that follows relies on the last test.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value > 255)
        throw UsageError("octet de remplissage incorrect « " + std::string(text) +
                         " » : 0 à 255, ou 0x00 à 0xFF");
    return static_cast<uint8_t>(value);
}

// Decimal only: "0x10" stops at the x after reading 0 and is refused. The whole uint64_t range is
// usable, and a larger number comes back from from_chars as an error instead of wrapping round.
uint64_t ParseSeed(std::string_view text)
{
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError("graine incorrecte « " + std::string(text) +
                         " » : un entier de 0 à 18446744073709551615");
    return value;
}

// The two spellings are matched exactly, so "Big" is refused. The option's name is passed in
// because --byte-order and --chip-byte-order share this parser and the message must say which was
// wrong.
ByteOrder ParseByteOrder(const char* option, std::string_view text)
{
    if (text == "little")
        return ByteOrder::Little;
    if (text == "big")
        return ByteOrder::Big;
    throw UsageError(std::string(option) + " : « " + std::string(text) +
                     " » : big (octet de poids fort d'abord) ou little (octet de poids faible "
                     "d'abord)");
}

} // namespace

// Neither a capacity nor a wiring file is demanded here: a conversion without both passes when its
// operand count is right, so callers must not assume that lines was set. getopt_long may also
// reorder the pointers in argv while this runs.
Options ParseOptions(int argc, char** argv)
{
    Options options;
    // Values read once the whole line is known, so that options that do not
    // go together are told first.
    std::optional<std::string> capacity, address, data, inputFormat, cpuAddress, cpuData;
    bool seeded = false;
    // Keeps getopt from printing messages of its own; the ':' and default cases below throw the
    // text instead.
    opterr = 0;
    optind = 0; // also resets getopt's state between calls
    while (true) {
        // The default case tells an unknown letter from an unknown long name by optopt, so a value
        // left from an earlier call must not survive.
        optopt = 0;
        // The leading ':' makes a missing value come back as ':' rather than '?', which gives it a
        // message of its own. Letters followed by ':' take a value. By default getopt_long moves
        // operands behind the options, so SOURCE and DESTINATION may stand among them, and "-"
        // alone counts as an operand.
        const int option = getopt_long(argc, argv, ":c:a:d:w:rI:O:f:hV", kOptions, nullptr);
        if (option == -1)
            break;
        switch (option) {
        case 'c': capacity = optarg; break;
        case 'a': address = optarg; break;
        case 'd': data = optarg; break;
        case 'w': options.wiringFile = optarg; break;
        case kWriteWiring: options.writeWiring = optarg; break;
        case 'r': options.descramble = true; break;
        case kVerify: options.verify = true; break;
        case kSum: options.sum = true; break;
        case 'I': inputFormat = optarg; break;
        case 'O': options.outputFormat = optarg; break;
        case 'f':
            // The word mirror sets a flag and not a byte; other text must be a fill value. That
            // value is parsed at once, so a bad byte is reported before a clash between options.
            if (std::string_view(optarg) == "mirror")
                options.mirror = true;
            else
                options.fill = ParseFill(optarg);
            break;
        case kStrict: options.strict = true; break;
        case kAllowEmpty: options.allowEmpty = true; break;
        case kAllowPipes: options.allowPipes = true; break;
        case kInfer: options.infer = true; break;
        case kMakeProbe: options.makeProbe = optarg; break;
        case kFromNetlist: options.fromNetlist = optarg; break;
        case kMemory: options.memory = optarg; break;
        case kCpu: options.cpu = optarg; break;
        case kCpuAddress: cpuAddress = optarg; break;
        case kCpuData: cpuData = optarg; break;
        case kByteOrder: options.byteOrder = ParseByteOrder("--byte-order", optarg); break;
        case kChipByteOrder:
            options.chipByteOrder = ParseByteOrder("--chip-byte-order", optarg);
            break;
        // getopt_long hands over one value per option, so the second file is taken from argv
        // directly. A word that begins with '-' is taken for an option and refused, save "-"
        // alone.
        case kPair:
            // Two values: the high memory's file follows the low one's.
            if (optind >= argc || (argv[optind][0] == '-' && argv[optind][1] != '\0'))
                throw UsageError("--pair attend deux fichiers : la mémoire sur D0-D7, puis celle "
                                 "sur D8-D15");
            // In "--pair low.bin high.bin in.bin", optarg is low.bin and argv[optind] is high.bin.
            // Stepping optind past it makes getopt_long go on at in.bin; otherwise the high file
            // would be counted as an operand. Sources and Destinations keep this order, low first.
            options.pair = {optarg, argv[optind++]};
            break;
        case kSeed:
            options.seed = ParseSeed(optarg);
            seeded = true;
            break;
        case 'h': options.help = true; break;
        case 'V': options.version = true; break;
        // A value can be missing only when the option is the last word, and getopt_long has
        // already moved past it, so optind - 1 is that word.
        case ':':
            throw UsageError("l'option « " + std::string(argv[optind - 1]) +
                             " » attend une valeur");
        // An unknown letter may sit inside a group such as "-rx", so optopt names the x by itself;
        // for an unknown long name optopt is 0 and the whole word is quoted.
        default:
            throw UsageError("option inconnue « " +
                             (optopt ? std::string("-") + static_cast<char>(optopt)
                                     : std::string(argv[optind - 1])) +
                             " »");
        }
    }
    // After the loop the operands are what is left from optind on, in the order typed, including
    // words after "--".
    for (int n = optind; n < argc; ++n)
        options.operands.emplace_back(argv[n]);
    // Asking for help or the version wins over the checks that follow, so it works with operands
    // missing or options that clash. The values held back are not parsed then, so a caller has to
    // look at these two flags first, as CliMain does.
    if (options.help || options.version)
        return options;

    // These checks look at the held-back texts, not at parsed values, so "-w f -c nonsense" is
    // refused for using both options and not for the capacity.
    if (options.wiringFile && (capacity || address || data))
        throw UsageError("--wiring donne déjà la capacité et le câblage ; "
                         "--capacity, --address et --data n'y ajoutent rien");
    if (options.infer && (options.wiringFile || address || data || options.verify || options.sum))
        throw UsageError("--infer cherche le câblage : --wiring, --address, --data, --verify et "
                         "--sum n'y ont pas de sens");
    if (options.writeWiring && options.wiringFile)
        throw UsageError("--write-wiring écrit le câblage des options ou du schéma, pas celui "
                         "d'un fichier");
    if (options.fromNetlist && options.wiringFile && !options.operands.empty())
        throw UsageError("--from-netlist avec --wiring compare les deux câblages, sans "
                         "conversion");
    if ((options.memory || options.cpu || cpuAddress || cpuData) && !options.fromNetlist)
        throw UsageError("--memory, --cpu, --cpu-address et --cpu-data désignent les composants "
                         "de --from-netlist");
    if (options.fromNetlist && (address || data || options.infer || options.makeProbe))
        throw UsageError("--from-netlist lit le câblage dans le schéma : --address, --data, "
                         "--infer et --make-probe n'y ont pas de sens");
    if (seeded && !options.makeProbe)
        throw UsageError("--seed choisit l'image sonde de --make-probe");
    // With --infer a probe may accompany the search, so the ban holds only without it. --sum is
    // missing from this list, yet such a line is still refused below, where a count of zero
    // operands leaves nothing to sum.
    if (options.makeProbe && !options.infer &&
        (!options.operands.empty() || options.wiringFile || address || data ||
         options.writeWiring || options.verify || options.descramble))
        throw UsageError("--make-probe s'emploie seul avec --capacity, ou avec --infer");
    if (options.pair && options.makeProbe && !options.infer)
        throw UsageError("--pair convertit une image pour deux mémoires, les relit, ou avec "
                         "--infer y cherche le câblage : --make-probe seule n'en a que faire");
    if (options.pair && options.infer && options.descramble)
        throw UsageError("--infer --pair compare l'IMAGE aux deux mémoires relues ; "
                         "--descramble n'y échange rien");
    if (options.pair && options.chipByteOrder)
        throw UsageError("--chip-byte-order range les mots d'une mémoire de 16 bits ; chaque "
                         "mémoire d'une paire tient ses propres octets");
    // With --pair, the two memories stand for the destination (or, undoing,
    // for the source).
    const size_t converted = options.pair ? 1 : 2;
    // Zero is right only when a wiring, a comparison or a probe is the sole result: "-c 32Ko
    // --write-wiring=f" wants none, but adding one operand makes it a conversion that wants two.
    // --pair and --infer need files in any case, so they keep the full count.
    const size_t wanted = (options.writeWiring || options.makeProbe || options.fromNetlist) &&
                                  options.operands.empty() && !options.infer && !options.pair
                              ? 0
                              : converted;
    if (options.infer && options.operands.size() != wanted)
        throw UsageError(options.operands.size() > wanted ? "trop d'arguments"
                         : options.pair                   ? "--infer --pair : il manque l'IMAGE"
                                                          : "--infer : il manque l'IMAGE ou la "
                                                            "RELECTURE");
    // Past this test the operand count is exactly the one wanted, which Sources and Destinations
    // depend on. Too few with a pair means one missing file, and --descramble decides whether that
    // is the source or the destination.
    if (options.operands.size() != wanted)
        throw UsageError(options.operands.size() > wanted ? "trop d'arguments"
                         : options.pair ? (options.descramble ? "il manque la destination"
                                                              : "il manque la source")
                                        : "il manque la source ou la destination");
    if ((options.sum || options.verify) && wanted == 0)
        throw UsageError(std::string(options.sum ? "--sum donne les sommes" : "--verify relit") +
                         " d'une conversion : il manque la source et la destination");
    // A function and not a value, because Destinations may read the last operand, which does not
    // exist when none are wanted. The && in the test below calls it only for --verify, and the
    // check above has then made sure that there is an operand.
    const auto streamed = [&] {
        // Destinations returns a new vector on each call, so it is kept here for both iterators to
        // come from the same one.
        const auto destinations = options.Destinations();
        return std::find(destinations.begin(), destinations.end(), "-") != destinations.end();
    };
    if (options.verify && streamed())
        throw UsageError(
            "--verify relit la destination : elle ne peut pas être la sortie standard");

    if (capacity) {
        // A size such as 32Ko gives lines = 15 and a width of 0, which leaves the width open; a
        // part number can give 8 or 16.
        const Capacity parsed = OptionValue("--capacity", [&] { return ParseCapacity(*capacity); });
        options.lines = parsed.lines;
        options.capacityWidth = parsed.width;
    }
    if (address)
        options.address = OptionValue(
            "--address", [&] { return ParseEntryList(*address, 'A', kMaxAddressLines, true); });
    if (data)
        options.data = OptionValue("--data", [&] { return ParseEntryList(*data, 'D', 16, false); });
    if (inputFormat)
        options.inputFormat = InputFormat(*inputFormat);
    if (cpuAddress)
        options.cpuAddress = OptionValue("--cpu-address", [&] { return PinNameList(*cpuAddress); });
    if (cpuData)
        options.cpuData = OptionValue("--cpu-data", [&] { return PinNameList(*cpuData); });
    return options;
}

// The files a conversion reads, the low memory first when a pair is undone, otherwise the first
// operand. at() throws if there is none, so a mode that wants no operands must not call this.
std::vector<std::string> Options::Sources() const
{
    if (pair && descramble)
        return {pair->begin(), pair->end()};
    return {operands.at(0)};
}

// The files a conversion writes. Undoing a pair leaves one operand, the destination, and a plain
// conversion has it second, so back() serves both. On an empty list back() is undefined, so the
// operand count must have been checked first.
std::vector<std::string> Options::Destinations() const
{
    if (pair && !descramble)
        return {pair->begin(), pair->end()};
    return {operands.back()};
}

// The text is kept by hand: a change to kOptions, to a default or to a check in ParseOptions has
// to be repeated here.
std::string HelpText()
{
    // A raw string, printed with its line breaks and indentation as they stand. It starts right
    // after the opening parenthesis to avoid an empty first line, and a closing parenthesis
    // followed directly by a double quote inside the text would end it early.
    return R"(Usage : ravelpin-cli (-c TAILLE [-a LISTE] [-d LISTE] | -w FICHIER) [OPTION]...
                    SOURCE DESTINATION
  ou :  ravelpin-cli -c TAILLE -d LISTE16 --byte-order=ORDRE [OPTION]...
                    SOURCE DESTINATION
  ou :  ravelpin-cli -c TAILLE --pair BASSE HAUTE --byte-order=ORDRE
                    [OPTION]... SOURCE
  ou :  ravelpin-cli -c TAILLE [-a LISTE] [-d LISTE] --write-wiring=FICHIER
  ou :  ravelpin-cli --infer [-c TAILLE] [OPTION]... IMAGE RELECTURE
  ou :  ravelpin-cli --make-probe=FICHIER -c TAILLE [--seed=N]
  ou :  ravelpin-cli --from-netlist=FICHIER --memory=REF --cpu=REF [OPTION]...
                    [SOURCE DESTINATION]
Réécrit une image d'EPROM pour une mémoire câblée dans le désordre, comme la
fenêtre de Ravelpin : la SOURCE est l'image que le microcontrôleur doit voir,
la DESTINATION celle à programmer. « - » désigne l'entrée ou la sortie
standard.

Câblage (--capacity ou --wiring est exigé) :
  -c, --capacity=TAILLE      256o, 512o, 1Ko, ... 64Ko, 128Ko, ... 16Mo (aussi
                             32K, 32KiB, 1M, 1MiB), en octets (32768,
                             0x8000), ou la référence de la mémoire
                             (27C256, M27C256B-12F1, AT28C64B-15PU) ; une
                             mémoire inconnue : donnez sa capacité ; une
                             mémoire de 16 bits se compte en octets (un
                             27C1024 : 128Ko, soit 64 Ki mots), une paire
                             par mémoire (deux 27C256 : -c 27C256 ou 32Ko)
  -a, --address=LISTE        pour chaque broche d'adresse de la mémoire, A0
                             d'abord, la ligne du microcontrôleur qui l'atteint
                             (par ex. A1,A0,A2,A3,...), /A5 à travers un
                             inverseur, GND ou VCC pour une broche tenue, B2
                             pour le bit 2 d'un registre de pages (l'image
                             tient alors les banques l'une après l'autre) ;
                             par défaut, l'identité
  -d, --data=LISTE           pour chaque ligne de données du microcontrôleur,
                             D0 d'abord, la broche de la mémoire qu'elle lit
                             (/D5 à travers un inverseur) ; par défaut,
                             l'identité D0,D1,D2,D3,D4,D5,D6,D7 ; 16 broches
                             pour un bus de 16 bits (D0 à D15, d'une paire :
                             D0-D7 la mémoire basse, D8-D15 la haute)
  -w, --wiring=FICHIER       lit la capacité et le câblage dans un fichier
      --write-wiring=FICHIER écrit la capacité et le câblage des options dans
                             un fichier (« A3 = A7 », « A4 = /A2 »,
                             « A15 = GND », « D0 = D5 », # commentaires)

Bus de 16 bits (68000, 8086, cartouches) :
                             sur 16 bits, les lignes d'adresse sont celles
                             du microcontrôleur, par octet : la broche A0 de
                             la mémoire reçoit d'ordinaire sa ligne A1
      --byte-order=ORDRE     exigé : big si l'image tient chaque mot octet de
                             poids fort d'abord (68000), little sinon (8086)
      --chip-byte-order=ORDRE
                             l'ordre des octets dans l'image d'une mémoire
                             de 16 bits (défaut little, D0-D7 d'abord)
      --pair BASSE HAUTE     deux mémoires de 8 bits, sur D0-D7 et sur
                             D8-D15 : écrit leurs deux images au lieu de la
                             DESTINATION ; avec --descramble, les relit au
                             lieu de la SOURCE

Conversion :
  -r, --descramble           l'inverse : d'une image lue dans la mémoire, tire
                             ce que voit le microcontrôleur (câblage sans
                             répétition exigé)
      --verify               relit la destination écrite, défait le câblage et
                             compare avec la source (avec des lignes répétées,
                             compare avec l'image calculée) avant de remplacer
                             l'ancienne destination ; en donne les sommes
      --sum                  une fois la destination écrite, donne la somme
                             de ses octets sur 16 bits et son CRC-32, pour
                             chaque mémoire à programmer (et, d'une mémoire
                             de 16 bits, la somme de ses mots) et pour
                             l'image que voit le microcontrôleur (sur la
                             sortie standard, ou d'erreur quand l'image y va)
  -I, --input-format=FORMAT  binary, ihex ou srec, au lieu de le reconnaître
  -O, --output-format=FORMAT binary, ihex, srec, s19, s28 ou s37 ; sinon
                             d'après l'extension de la destination (.hex,
                             .ihx, .s19, .s28, .s37, .srec, .mot), binaire
                             sinon
  -f, --fill=OCTET           octet des trous, de la fin d'une source binaire
                             courte et de la moitié de mémoire qu'une broche
                             tenue (GND, VCC) rend inaccessible (défaut 0xFF,
                             EPROM effacée) ; « mirror » copie dans cette
                             moitié la partie accessible
      --strict               refuse une source binaire plus courte que la
                             capacité
      --allow-empty          accepte une source sans aucune donnée (image
                             entièrement remplie de l'octet de remplissage)
      --allow-pipes          lit et écrit les tubes nommés (FIFO) donnés par
                             leur chemin, en attendant le programme à l'autre
                             bout ; sans elle, ils sont refusés (« - » désigne
                             toujours l'entrée ou la sortie standard)
Câblage d'après le dessin de la carte :
      --from-netlist=FICHIER lit le câblage dans une netlist KiCad (.net), un
                             circuit KiCad (.kicad_pcb) ou un schéma Eagle
                             (.sch), reconnus à leur contenu : chaque broche
                             de la mémoire est suivie jusqu'au
                             microcontrôleur, à travers jusqu'à trois verrous,
                             tampons, inverseurs ou résistances ; l'écrit
                             avec le chemin suivi (sortie standard, ou
                             --write-wiring) ou convertit avec lui ; avec
                             --wiring, compare les deux câblages
      --memory=REF           la mémoire (par ex. U2), ou les deux d'une paire
                             sur un bus de 16 bits (U8,U9)
      --cpu=REF              le microcontrôleur (par ex. U1)
      --cpu-address=LISTE    ses broches d'adresse, ligne A0 d'abord, quand ce
                             sont des ports (P1.0-P1.7,P2.0-P2.6) ; sinon
                             A0, A1... ou AD0, AD1...
      --cpu-data=LISTE       ses broches de données, D0 d'abord (P0.0-P0.7) ;
                             sinon D0, D1... ou AD0, AD1...
Recherche du câblage :
      --infer IMAGE RELECTURE
                             cherche le câblage (lignes, inverseurs) tel que
                             l'IMAGE que voit le microcontrôleur, convertie,
                             donne la RELECTURE de la mémoire ; l'écrit comme
                             un fichier de câblage (sortie standard, ou
                             --write-wiring), chaque ligne suivie du choix le
                             plus proche et des octets qu'il changerait ;
                             nomme les lignes indiscernables, les broches
                             bloquées et les octets fautifs ; avec
                             --descramble, les rôles des deux fichiers
                             s'échangent ; -c si la taille d'IMAGE ne la dit
                             pas
      --make-probe=FICHIER   écrit une image sonde pseudo-aléatoire où toutes
                             les lignes se distinguent (seule avec -c, ou avec
                             --infer) : programmée telle quelle puis relue par
                             le microcontrôleur, elle donne tout le câblage
      --seed=N               choisit la sonde (défaut 1)
  -h, --help                 affiche cette aide
  -V, --version              affiche la version

Le format de la source se reconnaît à son contenu : une source qui commence
(après d'éventuelles lignes de texte) par un enregistrement Intel HEX ou S est
lue comme telle, ou refusée en nommant la ligne fautive ; sinon elle est
binaire. Un marqueur d'ordre des octets UTF-8 au début est ignoré, et un octet
de fin de fichier DOS (0x1A) termine le texte. Les enregistrements doivent
montrer leur fin : « :00000001FF » en Intel HEX ; en S-records, un
enregistrement de fin (S7, S8, S9) ou un comptage (S5, S6) en dernier.
Une même adresse peut être donnée deux fois avec le même octet, pas avec deux
octets différents.

La destination n'est remplacée qu'une fois écrite, synchronisée sur le disque
et, avec --verify, vérifiée ; en cas d'échec ou d'interruption, l'ancienne
reste intacte.

Code de sortie : 0 réussite, 1 entrées refusées (ou, avec --infer, aucun
câblage n'explique la relecture, ou des broches bloquées ou trop d'octets
fautifs laissent des lignes incertaines : le câblage n'est alors qu'affiché ;
avec --from-netlist, des broches que le dessin ne résout pas, ou, avec
--wiring, des différences),
2 erreur de fichier ou de vérification, 3 câblage trouvé avec un doute
(--infer : lignes indiscernables, quelques octets fautifs), 64 ligne de
commande incorrecte.
)";
}

} // namespace ravelpin::cli
