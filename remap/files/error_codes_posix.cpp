/*
 * Turns an errno into an EInOutError carrying a table code, a French reason and a diagnostic text.
 * ThrowError puts the three together; ThrowLastError and ThrowIsFolder only choose the number it
 * gets. ThrowLastError reads errno, so nothing that may change errno can run between the failed
 * call and it.
 */
#include "error_codes_posix.h"

#include "remap/exception.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace ravelpin {

namespace {

// Checks the text before the last slash: "a/b.txt" looks at "a", "/b.txt" at "/" and "b.txt" at
// the current folder. A file in the folder's place counts as no folder.
bool FolderOfPathExists(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

const char* OpName(FileOp op)
{
    switch (op) {
    case FileOp::Open: return "open";
    case FileOp::Read: return "read";
    case FileOp::Write: return "write";
    case FileOp::Close: return "close";
    }
    // No enumerator gets here; a value cast from outside the list still gets a printable name.
    return "?";
}

} // namespace

// folderExists matters for ENOENT alone. Numbers without a case of their own, such as EBUSY,
// become 31 and are told apart only by their texts.
int32_t CodeFromErrno(int err, FileOp op, bool folderExists)
{
    switch (err) {
    case ENOENT: return folderExists ? 2 : 3;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;
    case ENOSPC:
    case EDQUOT: return 112;
    case EINVAL:
    case EILSEQ: return op == FileOp::Open ? 123 : 31;
    case ENAMETOOLONG: return 206;
    case ELOOP: return 1921;
    case EIO: return 1117;
    default: return 31;
    }
}

std::string SystemReason(int err)
{
    switch (err) {
    case ENOENT: return "fichier ou dossier introuvable";
    case ENOTDIR: return "un élément du chemin n'est pas un dossier";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    case EACCES: return "permission refusée";
    case EPERM: return "opération non permise";
    case EROFS: return "système de fichiers en lecture seule";
    case EISDIR: return "c'est un dossier";
    case ENOSPC: return "plus de place sur le périphérique";
    case EDQUOT: return "quota de disque dépassé";
    case EINVAL: return "argument incorrect";
    case EILSEQ: return "nom de fichier incorrect";
    case ENAMETOOLONG: return "nom de fichier trop long";
    case ELOOP: return "trop de niveaux de liens symboliques";
    case EIO: return "erreur d'entrée-sortie";
    case EFBIG: return "fichier trop gros";
    case ENXIO: return "périphérique ou adresse inexistant";
    case ETXTBSY: return "fichier texte occupé";
    case EBUSY: return "périphérique ou ressource occupé";
    case EPIPE: return "tube brisé";
    case EAGAIN: return "ressource temporairement indisponible";
    case ENOLCK: return "verrouillage impossible";
    case EXDEV: return "lien entre périphériques différents";
    case EEXIST: return "le fichier existe";
    case EBADF: return "flux fermé ou descripteur incorrect";
    case ENOTSUP: return "opération non prise en charge";
    // The number is kept in the text, since it has no wording of its own here.
    default: return "erreur système " + std::to_string(err);
    }
}

void ThrowError(int err, FileOp op, const std::string& path)
{
    // The folder is looked up only for ENOENT, where the answer decides between 2 and 3. err is
    // already a copy, so the stat behind this call may overwrite errno.
    const bool folderExists = err == ENOENT && FolderOfPathExists(path);
    throw EInOutError(CodeFromErrno(err, op, folderExists), SystemReason(err),
                      std::string(OpName(op)) + "(" + path + "): " + std::strerror(err));
}

void ThrowLastError(FileOp op, const std::string& path)
{
    ThrowError(errno, op, path);
}

void ThrowIsFolder(FileOp op, const std::string& path)
{
    // No call needs to have failed: EISDIR is supplied directly and gives code 5 whatever op is.
    ThrowError(EISDIR, op, path);
}

} // namespace ravelpin
