// Robustezza con input casuali, da semi fissi: parole simili a numeri in ogni
// grafia che "%f" accetta, decimali vicini al punto medio fra due float, byte
// qualsiasi, input tagliato in un punto qualsiasi. Qualunque input finisce entro
// il limite con un dialogo completo (stato 0) o con una sola riga di errore
// (stato 1); e dove la lettura e' certa, con esattamente il dialogo previsto.

#include "attesi.h"
#include "esecuzione.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <regex>

namespace {

// Quanti input per seme: QUOZIENTE_CASI li cambia (meno sotto un emulatore lento).
int casi_per_seme()
{
    const char *v = std::getenv("QUOZIENTE_CASI");
    return v != nullptr ? static_cast<int>(std::strtol(v, nullptr, 10)) : 500;
}

class Generatore {
  public:
    explicit Generatore(std::uint32_t seme) : caso_(seme)
    {
    }

    std::string input()
    {
        std::string s;
        int parole = uno_fra(6);
        for (int i = 0; i < parole; ++i)
            s += scegli(separatori) + parola();
        if (uno_fra(2) == 0)
            s += scegli(separatori);
        if (uno_fra(4) == 0) // tagliato in un punto qualsiasi
            s.resize(static_cast<std::size_t>(uno_fra(static_cast<int>(s.size()) + 1)));
        return s;
    }

  private:
    std::mt19937 caso_; // la sua sequenza e' fissata dallo standard: stessi input ovunque

    int uno_fra(int n)
    {
        return static_cast<int>(caso_() % static_cast<std::uint32_t>(n));
    }

    template <std::size_t N> std::string scegli(const char *const (&voci)[N])
    {
        return voci[uno_fra(static_cast<int>(N))];
    }

    std::string cifre()
    {
        std::string s;
        for (int n = uno_fra(4); n >= 0; --n)
            s += static_cast<char>('0' + uno_fra(10));
        return s;
    }

    std::string parola()
    {
        switch (uno_fra(9)) {
        case 0:
            return scegli(zeri);
        case 8: { // vicino al punto medio fra due float
            const auto m = static_cast<std::uint32_t>((1 << 23) + uno_fra(1 << 23));
            const Verso verso[] = {Verso::Esatto, Verso::Sopra, Verso::Sotto};
            return punto_medio(m, 1 + uno_fra(39), verso[uno_fra(3)], uno_fra(2) == 0).parola;
        }
        case 1:
            return scegli(speciali);
        case 2:
            return scegli(quasi_numeri);
        case 3: { // byte qualsiasi
            std::string s;
            for (int n = uno_fra(5); n >= 0; --n)
                s += static_cast<char>(uno_fra(256));
            return s;
        }
        default: { // segno, mantissa, esponente
            std::string s = scegli(segni);
            switch (uno_fra(4)) {
            case 0:
                s += cifre();
                break;
            case 1:
                s += cifre() + "." + cifre();
                break;
            case 2:
                s += "." + cifre();
                break;
            default:
                s += "0x" + cifre() + (uno_fra(2) == 0 ? "p" + scegli(segni) + cifre() : "");
                return s;
            }
            if (uno_fra(2) == 0)
                s += scegli(esponenti) + scegli(segni) + cifre();
            return s;
        }
        }
    }

    static constexpr const char *separatori[] = {" ", "\n", "\t", "\r\n", "  \n\n"};
    static constexpr const char *segni[] = {"", "", "+", "-"};
    static constexpr const char *esponenti[] = {"e", "E"};
    static constexpr const char *zeri[] = {"0",   "-0",  "+0",    "0.0",   "-0.000", ".0",
                                           "0e9", "0x0", "0x0p5", "1e-50", "-1e-46", "000"};
    static constexpr const char *speciali[] = {"inf",     "-INF", "Infinity", "nan",   "-nan",
                                               "NAN(12)", "1e39", "-1e39",    "1e-40", "3.4028235e38"};
    static constexpr const char *quasi_numeri[] = {"3,5", ",",  ".",  "e",   "-",     "+",    "1e",  "1e+",
                                                   "0x",  "in", "na", "--1", "dieci", "1..2", "0xg", "+-"};
};

// Un testo da cercare cosi' com'e' in un'espressione regolare.
std::string letterale(const std::string &s)
{
    std::string t;
    for (char c : s) {
        if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr)
            t += '\\';
        t += c;
    }
    return t;
}

std::string leggibile(const std::string &s)
{
    std::string t;
    for (char c : s) {
        if (c >= ' ' && c <= '~' && c != '\\') {
            t += c;
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            t += esc;
        }
    }
    return t;
}

// Il dialogo che il programma deve scrivere, calcolato leggendo l'input con
// std::strtof come "%f" lo legge. Nessuno dove le librerie C non leggono allo
// stesso modo: dopo il numero viene altro che uno spazio o una virgola (glibc
// prende "1e" per 1, "NAN(12)" solo fino a "NAN").
std::optional<Esito> previsto(const std::string &input)
{
    Esito e{D, "", 1};
    std::size_t pos = 0;
    auto spazio = [&](std::size_t i) { return std::isspace(static_cast<unsigned char>(input[i])) != 0; };
    // Vero se ha letto un numero; falso, con il messaggio, se il programma deve terminare;
    // nessun valore se non si puo' prevedere.
    auto leggi = [&](float &v, const std::string &nome) -> std::optional<bool> {
        while (pos < input.size() && spazio(pos))
            ++pos;
        if (pos == input.size()) {
            e.out += "\n";
            e.err = terminato(nome);
            return false;
        }
        const char *inizio = input.c_str() + pos;
        char *fine = nullptr;
        v = std::strtof(inizio, &fine);
        const auto letti = static_cast<std::size_t>(fine - inizio);
        pos += letti;
        if (std::memchr(inizio, '(', letti) != nullptr)
            return std::nullopt;
        if (letti == 0 || (pos < input.size() && input[pos] == ',')) {
            e.err = non_numero(nome);
            return false;
        }
        if (pos < input.size() && !spazio(pos))
            return std::nullopt;
        return true;
    };
    float x = 0;
    float y = 0;
    std::optional<bool> letto = leggi(x, "DIVIDENDO");
    while (letto == true) {
        e.out += V;
        letto = leggi(y, "DIVISORE");
        if (letto == true && y != 0.0f) {
            e.out += risultati(quoziente_atteso(x, y));
            e.stato = 0;
            return e;
        }
    }
    if (!letto.has_value())
        return std::nullopt;
    return e;
}

class InputCasuale : public testing::TestWithParam<std::uint32_t> {};

TEST_P(InputCasuale, DialogoCompletoOppureUnaRigaDiErrore)
{
    // I testi del programma, da attesi.h; i quozienti, due volte lo stesso.
    const std::string r = risultati("@");
    const std::size_t primo = r.find('@');
    const std::size_t secondo = r.find('@', primo + 1);
    const std::regex riuscito(letterale(D) + "(" + letterale(V) + ")+" + letterale(r.substr(0, primo)) +
                              "(-?[0-9]+\\.[0-9]{2}|-?inf|-?nan)" +
                              letterale(r.substr(primo + 1, secondo - primo - 1)) + "\\2" +
                              letterale(r.substr(secondo + 1)));
    const std::regex fallito(letterale(D) + "(" + letterale(V) + ")*\n?");
    const std::regex una_riga("quoziente: [^\n]*\n");

    const std::uint32_t seme = GetParam();
    Generatore g(seme);
    int riusciti = 0;
    int falliti = 0;
    int previsti = 0;
    for (int i = 0; i < casi_per_seme(); ++i) {
        const std::string input = g.input();
        SCOPED_TRACE("seme " + std::to_string(seme) + ", caso " + std::to_string(i) + ", input \"" +
                     leggibile(input) + "\"");
        Esito e = esegui(input);
        SCOPED_TRACE("stato " + std::to_string(e.stato) + ", stdout \"" + leggibile(e.out) + "\", stderr \"" +
                     leggibile(e.err) + "\"");
        if (e.stato == 0) {
            ++riusciti;
            EXPECT_TRUE(std::regex_match(e.out, riuscito));
            EXPECT_EQ(e.err, "");
        } else {
            ++falliti;
            EXPECT_EQ(e.stato, 1);
            EXPECT_TRUE(std::regex_match(e.out, fallito));
            EXPECT_TRUE(std::regex_match(e.err, una_riga));
        }
        if (const std::optional<Esito> p = previsto(input)) {
            ++previsti;
            EXPECT_EQ(e.out, p->out);
            EXPECT_EQ(e.err, p->err);
            EXPECT_EQ(e.stato, p->stato);
        }
        if (HasFailure())
            return; // il primo caso che fallisce basta a riprodurlo
    }
    // Il generatore deve produrre sia dialoghi completi sia errori.
    EXPECT_GT(riusciti, 0);
    EXPECT_GT(falliti, 0);
    // E la maggior parte si deve poter prevedere.
    EXPECT_GT(previsti, casi_per_seme() / 2);
}

INSTANTIATE_TEST_SUITE_P(Semi, InputCasuale, testing::Values(20261222u, 1u, 2u, 3u, 4u, 5u));

} // namespace
