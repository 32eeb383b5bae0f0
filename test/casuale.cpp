// Robustezza con input casuali, da semi fissi: parole simili a numeri in ogni
// grafia che "%f" accetta, byte qualsiasi, input tagliato in un punto qualsiasi.
// Qualunque input finisce entro il limite con un dialogo completo (stato 0) o
// con una sola riga di errore (stato 1).

#include "esecuzione.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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
        switch (uno_fra(8)) {
        case 0:
            return scegli(zeri);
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

class InputCasuale : public testing::TestWithParam<std::uint32_t> {};

TEST_P(InputCasuale, DialogoCompletoOppureUnaRigaDiErrore)
{
    const std::regex riuscito(
        "Inserisci il DIVIDENDO: (Inserisci il DIVISORE \\(non nullo\\): )+"
        "Il quoziente calcolato con la PROCEDURA QuozienteP\\(\\) e': (-?[0-9]+\\.[0-9]{2}|-?inf|-?nan)\n"
        "Il quoziente calcolato con la FUNZIONE QuozienteF\\(\\) e': \\2\n");
    const std::regex fallito("Inserisci il DIVIDENDO: (Inserisci il DIVISORE \\(non nullo\\): )*\n?");
    const std::regex una_riga("quoziente: [^\n]*\n");

    const std::uint32_t seme = GetParam();
    Generatore g(seme);
    int riusciti = 0;
    int falliti = 0;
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
        if (HasFailure())
            return; // il primo caso che fallisce basta a riprodurlo
    }
    // Il generatore deve produrre sia dialoghi completi sia errori.
    EXPECT_GT(riusciti, 0);
    EXPECT_GT(falliti, 0);
}

INSTANTIATE_TEST_SUITE_P(Semi, InputCasuale, testing::Values(20261222u, 1u, 2u, 3u, 4u, 5u));

} // namespace
