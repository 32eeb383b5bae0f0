// Il g++ che una verifica compilata con MinGW trova sotto wine, per le prove della CI: un
// programma per Windows che avvia il g++ di MinGW-w64 per Linux (COMPILATORE, dato a
// compilare) con gli stessi argomenti, nella stessa cartella, e ne attende la fine.
// Wine avvia un programma per Linux anche da cmd.exe, ma senza attenderlo: std::system
// tornerebbe prima che il compilatore abbia finito. __wine_unix_spawnvp di ntdll lo
// attende, e ne restituisce lo stato; i messaggi passano da un file temporaneo, perche'
// il programma per Linux non vede gli handle di Windows.
// Lo compila compila_gxx_wine di tools/comune/comune.sh.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using spawnvp = long(__cdecl *)(char *const argv[], int attendi);
using unix_di = char *(__cdecl *)(const wchar_t *percorso);

std::string tra_apici(const std::string &s)
{
    std::string r = "'";
    for (char c : s)
        r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

} // namespace

int main(int argc, char *argv[])
{
    auto avvia = reinterpret_cast<spawnvp>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "__wine_unix_spawnvp")));
    auto in_unix = reinterpret_cast<unix_di>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (avvia == nullptr || in_unix == nullptr) {
        std::fprintf(stderr, "g++-wine: va avviato sotto wine\n");
        return 1;
    }
    wchar_t cartella[MAX_PATH];
    wchar_t temporanea[MAX_PATH];
    wchar_t messaggi[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cartella);
    GetTempPathW(MAX_PATH, temporanea);
    GetTempFileNameW(temporanea, L"gxx", 0, messaggi);
    std::string comando = "cd " + tra_apici(in_unix(cartella)) + " && exec " + tra_apici(COMPILATORE);
    for (int i = 1; i < argc; i++)
        comando += " " + tra_apici(argv[i]);
    comando += " > " + tra_apici(in_unix(messaggi)) + " 2>&1";
    std::vector<char> c(comando.begin(), comando.end());
    c.push_back('\0');
    char sh[] = "/bin/sh";
    char meno_c[] = "-c";
    char *const argomenti[] = {sh, meno_c, c.data(), nullptr};
    long stato = avvia(argomenti, 1);
    if (std::FILE *f = _wfopen(messaggi, L"rb")) {
        std::vector<char> b(BUFSIZ);
        size_t n;
        while ((n = std::fread(b.data(), 1, b.size(), f)) > 0)
            std::fwrite(b.data(), 1, n, stdout);
        std::fclose(f);
    }
    DeleteFileW(messaggi);
    return static_cast<int>(stato);
}
