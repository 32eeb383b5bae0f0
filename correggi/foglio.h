// Una cartella di lavoro di Office Open XML (.xlsx), che Excel e LibreOffice aprono con
// un doppio clic: uno zip con le voci non compresse (per cui basta il CRC-32) e pochi
// file XML. Ogni foglio ha l'intestazione ferma, le larghezze date, i numeri come
// numeri; si stampa in orizzontale, largo una pagina, e un foglio "su una pagina" su una
// pagina sola. Un foglio puo' avere sotto le righe un grafico a barre di una sua colonna.
#ifndef CORREGGI_FOGLIO_H
#define CORREGGI_FOGLIO_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace correggi {

struct Cella {
    std::string testo;
    bool numero;
    bool a_capo; // il testo lungo va a capo nella cella
};

inline Cella testo(const std::string &s, bool a_capo = false)
{
    Cella c = {s, false, a_capo};
    return c;
}

inline Cella numero(long long n)
{
    Cella c = {std::to_string(n), true, false};
    return c;
}

// Le barre di un grafico: una per riga, da prima a ultima (contate da 0, la 0 e'
// l'intestazione), con il nome nella colonna nomi e il valore in quella valori.
struct Barre {
    std::string titolo;
    std::size_t prima, ultima, nomi, valori;
};

struct Foglio {
    std::string nome;
    std::vector<double> larghezze; // in caratteri, una per colonna
    std::vector<std::vector<Cella>> righe;
    bool una_pagina;
    std::vector<Barre> grafico; // vuoto, o il grafico sotto le righe
};

// Il testo in XML: i caratteri di controllo, che XML non ammette, si vedono come \xNN.
inline std::string xml(const std::string &s)
{
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '&')
            r += "&amp;";
        else if (c == '<')
            r += "&lt;";
        else if (c == '>')
            r += "&gt;";
        else if (c == '"')
            r += "&quot;";
        else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            char x[8];
            std::snprintf(x, sizeof x, "\\x%02x", c);
            r += x;
        } else
            r += s[i];
    }
    return r;
}

// La colonna di un riferimento: A, B, ..., Z, AA, ...
inline std::string colonna_xlsx(std::size_t i)
{
    std::string r;
    for (++i; i > 0; i = (i - 1) / 26)
        r.insert(r.begin(), static_cast<char>('A' + (i - 1) % 26));
    return r;
}

// Una cella, con gli stili di stili_xml(): 1 l'intestazione, 2 il testo che va a capo, 3 il
// resto, in alto nella riga come quello.
inline std::string cella_xml(const Cella &x, std::size_t r, std::size_t c)
{
    std::string dove = colonna_xlsx(c) + std::to_string(r + 1);
    std::string stile = r == 0 ? " s=\"1\"" : x.a_capo ? " s=\"2\"" : " s=\"3\"";
    if (x.numero)
        return "<c r=\"" + dove + "\"" + stile + "><v>" + x.testo + "</v></c>";
    return "<c r=\"" + dove + "\"" + stile + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
           xml(x.testo) + "</t></is></c>";
}

// Le righe di testo che una cella occupa nella sua colonna, larga quanti caratteri: ogni
// a capo, e ogni riga piu' lunga della colonna, ne aggiunge una. La larghezza si misura
// in cifre, e una riga di testo ne tiene un po' di piu'.
inline std::size_t righe_di_testo(const std::string &s, double larghezza)
{
    const std::size_t larga = larghezza > 2 ? static_cast<std::size_t>(larghezza * 1.2) : 1;
    std::size_t righe = 1;
    std::size_t lunga = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n') {
            ++righe;
            lunga = 0;
        } else if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && ++lunga > larga) {
            ++righe;
            lunga = 1;
        }
    }
    return righe;
}

inline std::string foglio_xml(const Foglio &f)
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    s += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
    s +=
        "<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
        "state=\"frozen\"/></sheetView></sheetViews><cols>";
    for (std::size_t i = 0; i < f.larghezze.size(); ++i) {
        char w[32];
        std::snprintf(w, sizeof w, "%.1f", f.larghezze[i]);
        s += "<col min=\"" + std::to_string(i + 1) + "\" max=\"" + std::to_string(i + 1) + "\" width=\"" + w +
             "\" customWidth=\"1\"/>";
    }
    s += "</cols><sheetData>";
    for (std::size_t r = 0; r < f.righe.size(); ++r) {
        // L'altezza di una riga con testo che va a capo si scrive: LibreOffice non la
        // ricalcola aprendo il file, e mostrerebbe solo la prima riga di ogni cella.
        std::size_t alta = 1;
        for (std::size_t c = 0; c < f.righe[r].size() && c < f.larghezze.size(); ++c)
            if (f.righe[r][c].a_capo)
                alta = std::max(alta, righe_di_testo(f.righe[r][c].testo, f.larghezze[c]));
        s += "<row r=\"" + std::to_string(r + 1) + "\"";
        if (alta > 1)
            s += " ht=\"" + std::to_string(std::min<std::size_t>(alta * 15, 409)) + "\" customHeight=\"1\"";
        s += ">";
        for (std::size_t c = 0; c < f.righe[r].size(); ++c) {
            const Cella &x = f.righe[r][c];
            if (x.testo.empty())
                continue;
            s += cella_xml(x, r, c);
        }
        s += "</row>";
    }
    s += "</sheetData><pageMargins left=\"0.4\" right=\"0.4\" top=\"0.5\" bottom=\"0.5\" header=\"0.3\" "
         "footer=\"0.3\"/>";
    // In orizzontale, larga una pagina: le colonne di una riga restano sullo stesso foglio.
    s += std::string("<pageSetup paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"") +
         (f.una_pagina ? "1" : "0") + "\"/>";
    if (!f.grafico.empty())
        s += "<drawing r:id=\"rId1\"/>";
    return s + "</worksheet>\n";
}

// Il disegno che mette il grafico sotto le righe del foglio, largo quattro colonne.
inline std::string disegno_xml(const Foglio &f)
{
    const std::string da = std::to_string(f.righe.size() + 1);
    const std::string a =
        std::to_string(f.righe.size() + 3 + 2 * (f.grafico[0].ultima - f.grafico[0].prima + 1));
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
           "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" +
           da +
           "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff>"
           "<xdr:row>" +
           a +
           "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
           "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"" +
           xml(f.grafico[0].titolo) +
           "\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" "
           "cy=\"0\"/></xdr:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
           "<c:chart r:id=\"rId1\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/>"
           "</xdr:twoCellAnchor></xdr:wsDr>\n";
}

// Il grafico a barre orizzontali: i nomi e i valori sono riferimenti alle celle del
// foglio, con una copia (la cache) per chi non ricalcola.
inline std::string grafico_xml(const Foglio &f)
{
    const Barre &b = f.grafico[0];
    const std::string foglio = "'" + xml(f.nome) + "'!";
    const std::string nomi = foglio + "$" + colonna_xlsx(b.nomi) + "$" + std::to_string(b.prima + 1) + ":$" +
                             colonna_xlsx(b.nomi) + "$" + std::to_string(b.ultima + 1);
    const std::string valori = foglio + "$" + colonna_xlsx(b.valori) + "$" + std::to_string(b.prima + 1) +
                               ":$" + colonna_xlsx(b.valori) + "$" + std::to_string(b.ultima + 1);
    const std::string quanti = std::to_string(b.ultima - b.prima + 1);
    std::string cache_nomi = "<c:strCache><c:ptCount val=\"" + quanti + "\"/>";
    std::string cache_valori =
        "<c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"" + quanti + "\"/>";
    for (std::size_t r = b.prima; r <= b.ultima; ++r) {
        std::string i = std::to_string(r - b.prima);
        cache_nomi += "<c:pt idx=\"" + i + "\"><c:v>" + xml(f.righe[r][b.nomi].testo) + "</c:v></c:pt>";
        cache_valori += "<c:pt idx=\"" + i + "\"><c:v>" + f.righe[r][b.valori].testo + "</c:v></c:pt>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><c:chart>"
           "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>" +
           xml(b.titolo) +
           "</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title><c:autoTitleDeleted val=\"0\"/>"
           "<c:plotArea><c:barChart><c:barDir val=\"bar\"/><c:grouping val=\"clustered\"/><c:varyColors val=\"0\"/>"
           "<c:ser><c:idx val=\"0\"/><c:order val=\"0\"/><c:spPr><a:solidFill><a:srgbClr val=\"C0504D\"/></a:solidFill>"
           "</c:spPr><c:cat><c:strRef><c:f>" +
           nomi + "</c:f>" + cache_nomi +
           "</c:strCache></c:strRef></c:cat>"
           "<c:val><c:numRef><c:f>" +
           valori + "</c:f>" + cache_valori +
           "</c:numCache></c:numRef></c:val></c:ser>"
           "<c:gapWidth val=\"60\"/><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>"
           "<c:catAx><c:axId val=\"1\"/><c:scaling><c:orientation val=\"maxMin\"/></c:scaling><c:delete val=\"0\"/>"
           "<c:axPos val=\"l\"/><c:crossAx val=\"2\"/></c:catAx>"
           "<c:valAx><c:axId val=\"2\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
           "<c:axPos val=\"b\"/><c:majorGridlines/><c:numFmt formatCode=\"0\" sourceLinked=\"0\"/><c:majorUnit val=\"1\"/>"
           "<c:crossAx val=\"1\"/></c:valAx></c:plotArea><c:plotVisOnly val=\"1\"/></c:chart></c:chartSpace>\n";
}

inline std::string stili_xml()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
           "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
           "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill>"
           "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFEEEEEE\"/></patternFill></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\"/>"
           "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
           "<alignment wrapText=\"1\" vertical=\"top\"/></xf>"
           "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
           "<alignment vertical=\"top\"/></xf></cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>\n";
}

inline unsigned long crc32(const std::string &dati)
{
    static unsigned long tavola[256];
    static bool pronta = false;
    if (!pronta) {
        for (unsigned long n = 0; n < 256; ++n) {
            unsigned long c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
            tavola[n] = c;
        }
        pronta = true;
    }
    unsigned long c = 0xFFFFFFFFUL;
    for (std::size_t i = 0; i < dati.size(); ++i)
        c = tavola[(c ^ static_cast<unsigned char>(dati[i])) & 0xFF] ^ (c >> 8);
    return (c ^ 0xFFFFFFFFUL) & 0xFFFFFFFFUL;
}

// Un numero di 2 o 4 byte, il meno significativo prima, come lo vuole lo zip.
inline void in_byte(std::string *s, unsigned long v, int quanti)
{
    for (int i = 0; i < quanti; ++i)
        *s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Uno zip con le voci date, non compresse, con la data del 1 gennaio 1980: lo stesso
// contenuto da' lo stesso file.
inline std::string zip_non_compresso(const std::vector<std::pair<std::string, std::string>> &parti)
{
    std::string z;
    std::string indice;
    for (std::size_t i = 0; i < parti.size(); ++i) {
        const std::string &nome = parti[i].first;
        const std::string &dati = parti[i].second;
        unsigned long crc = crc32(dati);
        unsigned long dove = static_cast<unsigned long>(z.size());
        std::string comune;
        in_byte(&comune, 20, 2);     // la versione che serve per aprirlo
        in_byte(&comune, 0x0800, 2); // i nomi sono UTF-8
        in_byte(&comune, 0, 2);      // non compresso
        in_byte(&comune, 0, 2);      // l'ora
        in_byte(&comune, 0x0021, 2); // la data: 1 gennaio 1980
        in_byte(&comune, crc, 4);
        in_byte(&comune, static_cast<unsigned long>(dati.size()), 4);
        in_byte(&comune, static_cast<unsigned long>(dati.size()), 4);
        in_byte(&comune, static_cast<unsigned long>(nome.size()), 2);
        in_byte(&comune, 0, 2); // niente campi in piu'
        in_byte(&z, 0x04034b50UL, 4);
        z += comune;
        z += nome;
        z += dati;
        in_byte(&indice, 0x02014b50UL, 4);
        in_byte(&indice, 20, 2); // fatto dalla versione 2.0
        indice += comune;
        in_byte(&indice, 0, 2); // commento
        in_byte(&indice, 0, 2); // disco
        in_byte(&indice, 0, 2); // attributi interni
        in_byte(&indice, 0, 4); // attributi esterni
        in_byte(&indice, dove, 4);
        indice += nome;
    }
    unsigned long inizio = static_cast<unsigned long>(z.size());
    z += indice;
    in_byte(&z, 0x06054b50UL, 4);
    in_byte(&z, 0, 2);
    in_byte(&z, 0, 2);
    in_byte(&z, static_cast<unsigned long>(parti.size()), 2);
    in_byte(&z, static_cast<unsigned long>(parti.size()), 2);
    in_byte(&z, static_cast<unsigned long>(indice.size()), 4);
    in_byte(&z, inizio, 4);
    in_byte(&z, 0, 2);
    return z;
}

// Le parti di un foglio, il numero i + 1: il suo XML, con il disegno e il grafico se
// ne ha uno, e le righe che lo annunciano nei tipi, nella cartella e nei legami.
inline void aggiungi_foglio(const Foglio &f, std::size_t i, const std::string &intestazione,
                            std::string *tipi, std::string *libro, std::string *legami,
                            std::vector<std::pair<std::string, std::string>> *parti)
{
    const std::string n = std::to_string(i + 1);
    *tipi +=
        "<Override PartName=\"/xl/worksheets/sheet" + n +
        ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    *libro += "<sheet name=\"" + xml(f.nome) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    *legami += "<Relationship Id=\"rId" + n +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
               "Target=\"worksheets/sheet" +
               n + ".xml\"/>";
    parti->push_back(std::make_pair("xl/worksheets/sheet" + n + ".xml", foglio_xml(f)));
    if (f.grafico.empty())
        return;
    const std::string legame =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/";
    *tipi += "<Override PartName=\"/xl/drawings/drawing" + n +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>"
             "<Override PartName=\"/xl/charts/chart" +
             n + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawingml.chart+xml\"/>";
    parti->push_back(std::make_pair("xl/worksheets/_rels/sheet" + n + ".xml.rels",
                                    intestazione + legame + "drawing\" Target=\"../drawings/drawing" + n +
                                        ".xml\"/></Relationships>\n"));
    parti->push_back(std::make_pair("xl/drawings/drawing" + n + ".xml", disegno_xml(f)));
    parti->push_back(std::make_pair("xl/drawings/_rels/drawing" + n + ".xml.rels",
                                    intestazione + legame + "chart\" Target=\"../charts/chart" + n +
                                        ".xml\"/></Relationships>\n"));
    parti->push_back(std::make_pair("xl/charts/chart" + n + ".xml", grafico_xml(f)));
}

inline std::string cartella_di_lavoro(const std::vector<Foglio> &fogli)
{
    const std::string intestazione = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    std::string tipi =
        intestazione +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    std::string libro =
        intestazione +
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    std::string legami =
        intestazione +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::vector<std::pair<std::string, std::string>> parti;
    for (std::size_t i = 0; i < fogli.size(); ++i)
        aggiungi_foglio(fogli[i], i, intestazione, &tipi, &libro, &legami, &parti);
    legami += "<Relationship Id=\"rId" + std::to_string(fogli.size() + 1) +
              "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
              "Target=\"styles.xml\"/></Relationships>\n";
    parti.insert(parti.begin(), std::make_pair("xl/styles.xml", stili_xml()));
    parti.insert(parti.begin(), std::make_pair("xl/_rels/workbook.xml.rels", legami));
    parti.insert(parti.begin(), std::make_pair("xl/workbook.xml", libro + "</sheets></workbook>\n"));
    parti.insert(
        parti.begin(),
        std::make_pair(
            "_rels/.rels",
            intestazione +
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>\n"));
    parti.insert(parti.begin(), std::make_pair("[Content_Types].xml", tipi + "</Types>\n"));
    return zip_non_compresso(parti);
}

} // namespace correggi

#endif
