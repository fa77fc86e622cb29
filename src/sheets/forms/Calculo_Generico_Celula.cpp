#include "Calculo_Generico_Celula.h"

#include "foundation/Criticas.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/Leitura_Valor.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Config_Fichas.h"
#include "sheets/model/Leiaute_Campos.h"

#include <optional>

namespace Calculo_Generico {

namespace {

using namespace Config_Fichas;

constexpr int Erro = MessageService::vbCritical;           // OK, critical icon
constexpr int Aviso = MessageService::vbInformation;       // OK, information icon
const QString Zero_Formatado = QStringLiteral("0,00");

int Mensagem(const QString &codigo, int estilo, const std::optional<QString> &valor = std::nullopt)
{
    VarPublica::Mensagens_Ativas = -1;
    return Geral::Exibe_Mensagem(codigo, estilo, QString(), valor);
}

bool Malformado(const QString &texto)
{
    return texto.startsWith(u'.') || texto.startsWith(u"-.") || texto.startsWith(u"-,") || texto == u"-"
        || texto == u",";
}

bool Numericamente_Zero(const QString &texto)
{
    qint64 valor = 0;
    return Mascara::leRegional(texto, valor) == Mascara::Leitura::Numero && valor == 0;
}

// The year a day-month date of the sheet belongs to.
QString Ano_Declaracao()
{
    return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() == u"0" ? VarPublica::Ano_Calendario
                                                                                           : VarPublica::Ano_Exercicio;
}

// A valid DDMMYYYY date outside the years the declaration can speak of.
bool Data_Fora_Da_Faixa(const QString &data)
{
    const QString anoMesDia = data.mid(4, 4) + data.mid(2, 2) + data.left(2);
    return anoMesDia < u"19600101" || anoMesDia > u"20501231" || data.endsWith(u"0000");
}

bool Acima_De_Cem(const QString &texto)
{
    qint64 valor = 0;
    const Mascara::Leitura leitura = Mascara::leRegional(texto, valor);
    return leitura == Mascara::Leitura::Estouro
        || (leitura == Mascara::Leitura::Numero && valor > 100 * Valor::Escala);
}

void Relata(const std::exception &e)
{
    QString texto;
    if (const auto *r = dynamic_cast<const RuntimeError::Raised *>(&e))
        texto = r->error.description;
    else if (const auto *f = dynamic_cast<const FalhaCalculo *>(&e))
        texto = f->descricao();
    else
        texto = QString::fromLocal8Bit(e.what());
    MessageService::show(texto, Erro);
}

// The column's totals; on the sheets whose two value columns of a period
// feed each other, the period's other column first. The result of the last
// computation: "-1", or the item of a total out of range. With the row of
// the cell typed, a total that does not read it keeps what it shows when it
// cannot be computed (a damaged stored value elsewhere on the sheet).
QString Calcula_Totais(const QString &ficha, int coluna, std::optional<int> linha = std::nullopt,
                       bool *leMantida = nullptr)
{
    try {
        if (ficha == u"06AR" || ficha == u"09AR" || ficha == u"17R")
            Calcula_Totais_Coluna(ficha, coluna % 2 == 0 ? coluna + 1 : coluna - 1);
        return Calcula_Totais_Coluna(ficha, coluna, linha, leMantida);
    } catch (const std::exception &e) {
        Relata(e);
    }
    return QStringLiteral("-1");
}

// What a trial of the totals may change, kept to be put back whole.
struct Estado_Calculo
{
    QList<QStringList> matriz = VarPublica::Matriz_Valores;
    decltype(User_Types_Public::Valores_Transporte) transporte = User_Types_Public::Valores_Transporte;
    Valor baseAdicional = Base_Adicional;
    Valor valorAdicional = Valor_Adicional;

    void restaura() const
    {
        VarPublica::Matriz_Valores = matriz;
        User_Types_Public::Valores_Transporte = transporte;
        Base_Adicional = baseAdicional;
        Valor_Adicional = valorAdicional;
    }
};

// Why a total that reads a cell left as stored cannot take a typed value,
// by the kind of what the sheet leaves as stored: a stored value that is no
// number; else one beyond an amount (out of range, as a total would be);
// else a place a row left out of the grid may stand for, or that two rows hold.
QString Codigo_Total_Mantido()
{
    const Config_Fichas::Ficha_Montada &memoria = Config_Fichas::Ficha_Em_Memoria();
    for (const Config_Fichas::Celula_Fora_Do_Tipo &c : memoria.foraDoTipo)
        if (Leitura_Valor::Le_Valor(c.armazenado).falha == Leitura_Valor::Falha::Nao_Numero)
            return QStringLiteral("001473");
    return memoria.foraDoTipo.isEmpty() && !memoria.lugaresIncertos.isEmpty() ? QStringLiteral("001474")
                                                                              : QStringLiteral("001450");
}

Decisao_Celula Recusa(const QString &valorAntigo)
{
    return Decisao_Celula{true, valorAntigo};
}

// A typed amount against the line's field of the delivery file, as the
// writing checks it: wider than the field (001462, with the field's largest
// value) or negative where the field has no sign (001463) is refused with
// its message. A whole-number field (a code, a count) is left to its line.
// A layout that cannot be read is reported, and the value refused: it could
// not be checked.
bool Cabe_No_Campo(const QString &ficha, int item, int colunaValor, const QString &mascara, const QString &valor)
{
    Valor lido;
    if (item <= 0 || colunaValor < 1 || colunaValor > 3 || mascara.startsWith(u'@')
        || Valor::tentaLer(valor, lido) != Mascara::Leitura::Numero)
        return true;
    QHash<int, std::array<std::optional<Leiaute_Campos::Campo>, 3>> linhas;
    try {
        linhas = Leiaute_Campos::Da_Ficha_Linhas(ficha);
    } catch (const RuntimeError::Raised &e) {
        Formularios::Trata_Erro_Em(QStringLiteral("Ficha ") + ficha, QStringLiteral("Valida_Celula"), e.error.number,
                                   e.error.description);
        return false;
    }
    // A sheet without a layout has no field to check against: the writing names it.
    const std::optional<Leiaute_Campos::Campo> campo = linhas.value(item)[colunaValor - 1];
    if (!campo || campo->formato.decimais == 0)
        return true;
    if (const auto recusa = Leiaute_Campos::Critica_Campo(lido, *campo, mascara)) {
        Mensagem(recusa->codigo, Erro, recusa->maior);
        return false;
    }
    return true;
}

}

bool Recusa_Lugar_Incerto(std::optional<int> coluna)
{
    const Config_Fichas::Ficha_Montada &memoria = Config_Fichas::Ficha_Em_Memoria();
    const bool incerto = coluna ? memoria.lugaresIncertos.contains(*coluna) : !memoria.lugaresIncertos.isEmpty();
    if (memoria.ficha != VarPublica::Ficha_Corrente || !incerto)
        return false;
    Mensagem(QStringLiteral("001467"), Erro);
    return true;
}

Decisao_Celula Valida_Celula(int linha, int coluna, const QString &valorAntigo, const QString &valorNovo)
{
    auto &matriz = VarPublica::Matriz_Valores;
    if (linha < 0 || linha >= VarPublica::Linhas_Ficha.size() || linha >= matriz.size() || coluna < 2
        || coluna >= matriz[linha].size())
        return Decisao_Celula{false, valorNovo};

    if (!Ficha_Alteravel())
        return Recusa(valorAntigo);
    const QString ficha = VarPublica::Ficha_Corrente;
    if (Recusa_Lugar_Incerto(coluna))
        return Recusa(valorAntigo);
    const int colunaValor = std::max(Coluna_Valor_Grade(coluna), 1);
    const auto &l = VarPublica::Linhas_Ficha.at(linha);
    const QString mascara = l[Col_Linha::Mascara_Valor(colunaValor)];
    const int captacao = l[Col_Linha::Captacao(colunaValor)].trimmed().toInt();

    QString valor = valorNovo.trimmed();
    if (Malformado(valor))
        valor = Zero_Formatado;
    else if (valor.isEmpty() && !mascara.startsWith(u'@') && (captacao == 1 || captacao == 3 || captacao == 4))
        valor = Zero_Formatado;

    bool recalcula = true;
    if (mascara == u"@@/@@/@@@@") {
        if (!valor.isEmpty()) {
            if (valor.size() != 8 || !Criticas::Valida_Data(valor)) {
                Mensagem(QStringLiteral("280120"), Erro);
                return Recusa(valorAntigo);
            }
            // A date beyond the years of a declaration is accepted with a notice.
            if (Data_Fora_Da_Faixa(valor))
                Mensagem(QStringLiteral("280130"), Aviso);
        }
    } else if (mascara.startsWith(u"@@/@@/")) {
        if (!valor.isEmpty()) {
            if (Numericamente_Zero(valor))
                valor.clear();
            else if (valor.size() != 4 || !Criticas::Valida_Data(valor + Ano_Declaracao())) {
                Mensagem(QStringLiteral("000030"), Aviso);
                return Recusa(valorAntigo);
            }
        }
    } else if (mascara.startsWith(u"@@.@@@")) {
        if (!valor.isEmpty()) {
            if (Numericamente_Zero(valor))
                valor.clear();
            else if (valor.size() != 14 || !Criticas::Valida_CNPJ(valor)) {
                Mensagem(QStringLiteral("000010"), Aviso);
                return Recusa(valorAntigo);
            }
        }
    } else if (ficha == u"38" && linha > 17) {
        // The closing text lines of sheet 38 feed no total.
        recalcula = false;
    }

    // A value typed over a stored value no amount reads replaces it, and the
    // totals left as stored for it are computed again; a value refused
    // leaves the cell and those totals as they were.
    Digitacao_Celula digitacao(linha, coluna);
    if (ficha == u"27" && (linha == 3 || linha == 4 || linha == 6) && Acima_De_Cem(valor)) {
        Mensagem(QStringLiteral("270020"), Erro);
        // The rate is put back to zero, and the totals follow it.
        digitacao.confirma();
        matriz[linha][coluna] = Zero_Formatado;
        Calcula_Totais(ficha, coluna);
        return Decisao_Celula{true, Zero_Formatado};
    }

    if (!Cabe_No_Campo(ficha, l[Col_Linha::Item].toInt(), colunaValor, mascara, valor))
        return Recusa(valorAntigo);

    if (!recalcula) {
        digitacao.confirma();
        matriz[linha][coluna] = valor;
        return Decisao_Celula{false, valor};
    }

    // The value is tried with the totals; a total out of range puts the sheet
    // back as it was before anything is shown.
    const Estado_Calculo antes;
    matriz[linha][coluna] = valor;
    bool leMantida = false;
    QString item = Calcula_Totais(ficha, coluna, linha, &leMantida);
    // A value typed over a computed line stays over what the totals computed
    // for it, and the totals that read the line are computed again with it.
    // The carried-value cache keeps the computed value, so that the typed one
    // lasts until the line's inputs change.
    const int captacaoCelula = Obtem_Captacao_Celula(linha, coluna);
    if (item == u"-1" && (captacaoCelula == 3 || captacaoCelula == 4) && matriz[linha][coluna] != valor) {
        matriz[linha][coluna] = valor;
        item = Calcula_Totais(ficha, coluna, linha, &leMantida);
    }
    if (item != u"-1") {
        antes.restaura();
        Mensagem(leMantida ? Codigo_Total_Mantido() : QStringLiteral("001450"), Erro, item);
        return Recusa(valorAntigo);
    }
    digitacao.confirma();
    return Decisao_Celula{false, valor};
}

}
