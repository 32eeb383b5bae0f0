/*
 * Hands verifica a table of inputs and expected lines for dividi.cpp; the count passed with it
 * must match the rows of casi.
 */
#include "../comune/verifica.h"

static const Caso casi[] = {
    {"dialogo-17-5", "17\n5\n", "17 diviso 5: quoziente 3, resto 2", "hai scritto in q invece che in *q?"},
    {"divisore-zero", "17\n0\n5\n", "17 diviso 5: quoziente 3, resto 2", "il divisore nullo si chiede di nuovo"},
    {"negativi", "-17\n5\n", "-17 diviso 5: quoziente -3, resto -2", "il resto ha il segno del dividendo"},
};

int main(int argc, char **argv)
{
    return verifica(argc, argv, "dividi.cpp", casi, 3);
}
