#include "Calculo_Generico.h"
#include "Calculo_Generico_Gravados.h"

#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "sheets/model/Config_Fichas.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace Calculo_Generico {

namespace {

using namespace Config_Fichas;

// The grid column of value column k in the period of grid column g, for v
// value columns per period.
int colunaNoPeriodo(int v, int k, int g)
{
    switch (v) {
    case 1: return g;
    case 2: return k == 1 ? (g % 2 == 0 ? g : g - 1) : (g % 2 == 0 ? g + 1 : g);
    case 3: {
        static constexpr int desloca[3][3] = {{-1, 0, 1}, {-2, -1, 0}, {0, 1, 2}};   // by g mod 3, then k
        return g + desloca[g % 3][k - 1];
    }
    default: return g;
    }
}

// The item a total out of range is reported by: the line's own, else the
// lowest item whose index points at the row, else one past the highest.
QString itemDaLinha(int r)
{
    const int proprio = VarPublica::Linhas_Ficha.at(r)[Col_Linha::Item].toInt();
    if (proprio > 0)
        return QString::number(proprio);
    const QList<int> &porItem = VarPublica::Linha_Por_Item;
    for (int item = 1; item < porItem.size(); ++item)
        if (porItem[item] == r)
            return QString::number(item);
    return QString::number(std::max<int>(int(porItem.size()), 1));
}

// A total is shown with the line's value mask; a percentage mask would scale
// it, so such a line shows its mask without literals.
QString textoExibido(int r, int k, Valor valor)
{
    const auto &l = VarPublica::Linhas_Ficha.at(r);
    const QString &mascara = l[Col_Linha::Mascara_Valor(k)];
    return Mascara::formata(valor.bruto(), mascara.contains(u'%') ? l[Col_Linha::Mascara_Reduzida(k)] : mascara);
}

// The open sheet, noting the cells a formula reads. Neutral, every cell
// reads 1, so that a formula whose evaluation stopped at a cell that no
// amount reads is gone through whole.
class Fonte_Lida : public Fonte_Ficha
{
public:
    QStringView celula(int linha, int coluna) const override
    {
        if (registra)
            lidas.insert({linha, coluna});
        // A cell left as stored is never read as a figure: the total that
        // reads it is left too, whatever it would give.
        if (neutra || (mantidas && mantidas->contains({linha, coluna})))
            return QStringView(u"1");
        return Fonte_Ficha::celula(linha, coluna);
    }
    mutable QSet<std::pair<int, int>> lidas;
    // only while a typed cell or cells left as stored are followed: the
    // recalculation of a sound sheet reads without noting
    bool registra = false;
    bool neutra = false;
    const Celulas_Grade *mantidas = nullptr;
};

Celulas_Grade *mantidasAtuais = nullptr;
bool danificadoLido = false;   // the evaluation under way met a value named damaged

// Whether the formula read one of the cells a typed value reaches; a coded
// rule reads the sheet by itself and is taken to read them all.
bool Le_Alguma(const QSet<std::pair<int, int>> &lidas, const QSet<std::pair<int, int>> &alcancadas, QStringView formula)
{
    return formula.trimmed().startsWith(u'#') || lidas.intersects(alcancadas);
}

// Every cell a formula names, though its evaluation stopped before some of them.
QSet<std::pair<int, int>> Celulas_Citadas(const Fonte_Lida &fonte, QStringView formula, int linha, int coluna,
                                          QStringView ficha)
{
    Fonte_Lida neutra;
    neutra.registra = neutra.neutra = true;
    const Escopo_Estouro estouro;
    Avalia_Formula(neutra, formula, linha, coluna, ficha);
    return neutra.lidas.unite(fonte.lidas);
}

// Whether a total read a cell left as stored, or a stored value of another
// sheet named damaged. A coded rule reads the sheet through the source too,
// and the other sheets through their stored rows, which report a value named
// damaged: what it read is known as a formula's is.
bool Le_Mantida(const Fonte_Lida &fonte, const Celulas_Grade &mantidas, bool estourou, QStringView formula, int linha,
                int coluna, QStringView ficha)
{
    return danificadoLido || fonte.lidas.intersects(mantidas)
           || (estourou && Celulas_Citadas(fonte, formula, linha, coluna, ficha).intersects(mantidas));
}

}

Escopo_Mantidas::Escopo_Mantidas(Celulas_Grade &mantidas)
    : anteriores(std::exchange(mantidasAtuais, &mantidas))
{
}

Escopo_Mantidas::~Escopo_Mantidas()
{
    mantidasAtuais = anteriores;
}

Celulas_Grade *Escopo_Mantidas::Atuais()
{
    return mantidasAtuais;
}

bool Escopo_Mantidas::Registra_Leitura()
{
    if (!mantidasAtuais)
        return false;
    danificadoLido = true;
    return true;
}

QString Calcula_Totais_Coluna(const QString &ficha, std::optional<int> coluna, std::optional<int> linhaDigitada,
                              bool *leMantida)
{
    if (leMantida)
        *leMantida = false;
    const auto paraEmMantida = [leMantida](int r) {
        if (leMantida)
            *leMantida = true;
        return itemDaLinha(r);
    };
    // A sheet holding stored values no amount reads (a form's) leaves them,
    // and whatever reads them, as a run leaves the values it named.
    std::optional<Escopo_Mantidas> daFicha;
    if (!Escopo_Mantidas::Atuais())
        if (Celulas_Grade *celulas = Config_Fichas::Mantidas_Da_Ficha())
            daFicha.emplace(*celulas);
    Celulas_Grade *const mantidas = Escopo_Mantidas::Atuais();
    const bool digitada = coluna && linhaDigitada;
    Fonte_Lida fonte;
    fonte.registra = digitada || mantidas;
    fonte.mantidas = mantidas;
    // The cells the typed value reaches: its own, and every total read from one of them.
    QSet<std::pair<int, int>> alcancadas;
    if (digitada)
        alcancadas.insert({*linhaDigitada, *coluna});
    Gravados::Escopo escopo;
    const int v = VarPublica::Valores_Por_Periodo;
    const int ultima = VarPublica::Matriz_Valores.isEmpty() ? 0 : int(VarPublica::Matriz_Valores.first().size()) - 1;
    const bool especial = User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() == u"1";
    const bool mensal = VarPublica::Tipo_Periodo == u"M";
    try {
        for (int k = 1; k <= 3 && (k == 1 || v >= k); ++k) {
            const QList<int> linhas = Linhas_Lista(Lista::Formula, k);
            for (int r : linhas) {
                if (r < 0 || r >= VarPublica::Linhas_Ficha.size() || r >= VarPublica::Matriz_Valores.size())
                    continue;
                const auto &l = VarPublica::Linhas_Ficha.at(r);
                const QString formula = l[Col_Linha::Total(k)];
                if (formula.isEmpty() || (especial && l[Col_Linha::Captacao(k)].trimmed() == u"3"))
                    continue;
                const int item = l[Col_Linha::Item].toInt();
                const int primeira = coluna ? colunaNoPeriodo(v, k, *coluna) : 1 + k;
                const int limite = coluna ? primeira : ultima;
                for (int c = std::max(primeira, 2); c <= std::min(limite, ultima); c += std::max(v, 1)) {
                    if (mantidas && mantidas->contains({r, c})) {
                        // Left as stored, it keeps what it shows, unless a
                        // typed value reaches it: a total holding a stored
                        // value no amount reads is computed over it (and
                        // left again if it reads another), one left for what
                        // it reads refuses the value.
                        fonte.lidas.clear();
                        if (!digitada || !Le_Alguma(Celulas_Citadas(fonte, formula, r, c, ficha), alcancadas, formula))
                            continue;
                        if (!Config_Fichas::Fora_Do_Tipo(r, c))
                            return paraEmMantida(r);
                        mantidas->remove({r, c});
                    }
                    // A total that overflows the amount type is out of range
                    // too: reported by the caller, never accepted; one the
                    // typed cell does not reach keeps what it shows.
                    const Escopo_Estouro estouro;
                    fonte.lidas.clear();
                    danificadoLido = false;
                    const Valor valor = Avalia_Formula(fonte, formula, r, c, ficha);
                    bool alcancada = !digitada || Le_Alguma(fonte.lidas, alcancadas, formula);
                    if (!alcancada && estouro.Estourou())
                        alcancada = Le_Alguma(Celulas_Citadas(fonte, formula, r, c, ficha), alcancadas, formula);
                    if (mantidas && Le_Mantida(fonte, *mantidas, estouro.Estourou(), formula, r, c, ficha)) {
                        // A typed value that reaches a total no amount can
                        // give is refused, as one that takes it out of range.
                        if (alcancada && digitada)
                            return paraEmMantida(r);
                        mantidas->insert({r, c});
                        continue;
                    }
                    if (alcancada && digitada)
                        alcancadas.insert({r, c});
                    if (estouro.Estourou() || !valor.naFaixaDeclaracao()) {
                        if (alcancada)
                            return itemDaLinha(r);
                        continue;
                    }
                    const int colunaValor = Obtem_Coluna_Valor(c, VarPublica::Tipo_Periodo);
                    const int periodo = mensal ? Obtem_Mes_Coluna(c, ficha) : Obtem_Trimestre_Coluna(c);
                    if (periodo == 0)
                        continue;
                    QString &celula = VarPublica::Matriz_Valores[r][c];
                    if (Obtem_Captacao_Celula(r, c) == 2) {
                        celula = textoExibido(r, k, valor);
                        continue;
                    }
                    if (Guarda_Valor_Editavel(ficha, item, periodo, colunaValor, valor))
                        celula = textoExibido(r, k, valor);
                }
            }
        }
    } catch (const FalhaCalculo &falha) {
        MessageService::show(falha.descricao(), MessageService::vbCritical);
    }
    return QStringLiteral("-1");
}

}
