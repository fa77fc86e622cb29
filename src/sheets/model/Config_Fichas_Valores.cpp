#include "Config_Fichas.h"
#include "Config_Fichas_Interno.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Leitura_Lugar.h"
#include "foundation/Leitura_Resposta.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/StatementCache.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Celulas_Danificadas.h"
#include "sheets/model/Lugares_Incertos.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace Config_Fichas {

namespace {

using RuntimeError::Raised;

[[noreturn]] void Levanta(long numero, const QString &descricao)
{
    throw Raised(RuntimeError::Error{numero, descricao});
}

[[noreturn]] void Levanta_Sql(const QSqlError &erro)
{
    throw Raised(RuntimeError::fromSql(erro));
}

// ---------------------------------------------------------------- the sheet tables

// What the load and the save need of a sheet's data table: its fields in
// stored order, which of them hold text, the key fields before the first
// value field, and the value field of each item.
struct Tabela_Dados
{
    QString nome;
    QString segura;
    QStringList campos;
    QList<bool> texto;
    QHash<int, int> campoDoItem;
    int primeiroValor = -1;            // the first Linha_ field
    int declaracao = -1, ficha = -1, estabelecimento = -1, empresa = -1;
    int mes = -1, trimestre = -1, decendio = -1, coluna = -1;
    int formaCalc = -1, pjEnquadrada = -1, escrituracao = -1;

    int indice(const QString &campo) const
    {
        for (int i = 0; i < campos.size(); ++i)
            if (campos[i].compare(campo, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QString campoSeguro(int i) const { return u'"' + campos[i] + u'"'; }
};

// Tables are described once per database file: the schema does not change
// while the program runs.
const Tabela_Dados &Tabela(const QString &nome)
{
    static QHash<QString, std::shared_ptr<const Tabela_Dados>> tabelas;
    const QSqlDatabase db = Banco::db();
    const QString chave = db.databaseName() + u'|' + nome.toUpper();
    if (auto it = tabelas.constFind(chave); it != tabelas.constEnd())
        return **it;

    auto t = std::make_shared<Tabela_Dados>();
    t->nome = nome;
    t->segura = Schema::tabelaSegura(db, nome);
    if (t->segura.isEmpty())
        Levanta(RuntimeError::TableNotFound, QStringLiteral("A tabela \"%1\" não existe no banco de dados.").arg(nome));
    t->campos = Schema::colunas(db, nome);
    const QStringList tipos = Schema::tipos(db, nome);
    for (int i = 0; i < t->campos.size(); ++i) {
        const QString tipo = tipos.value(i).trimmed().toUpper();
        t->texto << (tipo.startsWith(u"TEXT") || tipo.startsWith(u"MEMO") || tipo.startsWith(u"CHAR")
                     || tipo.startsWith(u"VARCHAR"));
        const QString &campo = t->campos[i];
        if (campo.startsWith(u"Linha_", Qt::CaseInsensitive)) {
            if (t->primeiroValor < 0)
                t->primeiroValor = i;
            bool numero = false;
            const int item = campo.mid(6).toInt(&numero);
            if (numero && !t->campoDoItem.contains(item))
                t->campoDoItem.insert(item, i);
        }
    }
    const int fimChaves = t->primeiroValor < 0 ? int(t->campos.size()) : t->primeiroValor;
    auto chave_ = [&](const char16_t *campo) {
        for (int i = 0; i < fimChaves; ++i)
            if (t->campos[i].compare(QStringView(campo), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    t->declaracao = chave_(u"In_Declaracao");
    t->ficha = chave_(u"In_Ficha");
    t->estabelecimento = chave_(u"In_Seq_Estabelecimento");
    t->empresa = chave_(u"In_Seq_Empresa");
    t->mes = chave_(u"In_Mes");
    t->trimestre = chave_(u"In_Trimestre");
    t->decendio = chave_(u"In_Decendio");
    t->coluna = chave_(u"In_Coluna");
    t->formaCalc = chave_(u"In_Forma_Calc");
    t->pjEnquadrada = chave_(u"In_PJ_Enquadrada");
    t->escrituracao = chave_(u"In_Escrituracao");
    tabelas.insert(chave, t);
    return *t;
}

// The data table that the dictionary gives a sheet code, found exactly.
const Tabela_Dados &Tabela_Da_Ficha(const QString &ficha)
{
    const auto &dicionario = VarPublica::Dicionario_Fichas;
    const int ultima = std::min<int>(VarPublica::Ultima_Ficha_Dicionario, int(dicionario.size()) - 1);
    for (int i = 0; i <= ultima; ++i) {
        if (dicionario[i][0].toString() != ficha)
            continue;
        const QString nome = dicionario[i][25].toString().trimmed();
        if (nome.isEmpty())
            break;
        return Tabela(nome);
    }
    Levanta(RuntimeError::ItemNotFound, QStringLiteral("A ficha %1 não tem tabela de dados no dicionário.").arg(ficha));
}

// ---------------------------------------------------------------- reading stored values

bool Mascara_Caracteres_Ou_Percentual(const QString &mascara)
{
    return Mascara::E_Data(mascara) || mascara.startsWith(u"@@.@@@")
        || mascara.contains(u'%');
}

// A stored value as an amount, read as everywhere (Campo_Entrega::Le_Valor):
// a blank reads 0; a damaged value (no number, or none an amount holds) reads
// nothing, and the load shows it by its own text (Armazenado_Danificado).
std::optional<Valor> Valor_Armazenado(const QVariant &v)
{
    return Campo_Entrega::Le_Valor(v).Montante();
}

bool Nulo_Ou_Zero(const QVariant &v, bool texto)
{
    if (v.isNull())
        return true;
    if (texto) {
        const QString t = v.toString().trimmed();
        return t == u"0";
    }
    const std::optional<Valor> valor = Valor_Armazenado(v);
    return valor && valor->bruto() == 0;
}

// The stored value as it stands: a number in the plain regional notation
// ("1234,5", "11222333000181"), a text as it is, a damaged value by its own text.
QString Texto_Armazenado(const QVariant &v, bool texto)
{
    if (v.isNull())
        return QString();
    if (texto)
        return v.toString();
    const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(v);
    return leitura.Mostrado();
}

// The stored value as the grid shows it with a display mask.
QString Formata_Armazenado(const QVariant &v, bool texto, const QString &mascara)
{
    if (v.isNull())
        return QString();
    if (mascara.startsWith(u'@') || mascara.startsWith(u'&') || mascara.startsWith(u'!'))
        return Mascara::formata(Texto_Armazenado(v, texto), mascara);
    if (texto) {
        Valor valor;
        if (Valor::tentaLer(v.toString(), valor) != Mascara::Leitura::Numero)
            return v.toString();
        return Mascara::formata(valor.bruto(), mascara);
    }
    const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(v);
    return leitura.Danificado() ? leitura.texto : Mascara::formata(leitura.numero.bruto(), mascara);
}

// A stored value of a number field that is no number, or one no amount can
// hold (a damaged file, another program): its full digits or its stored
// text; nothing for any other value.
std::optional<QString> Armazenado_Danificado(const QVariant &v, bool texto)
{
    if (texto)
        return std::nullopt;
    Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(v);
    if (!leitura.Danificado())
        return std::nullopt;
    return std::move(leitura.texto);
}

QString Nome_Item(int item)
{
    return QStringLiteral("Linha_") + QString::number(item).rightJustified(2, u'0');
}

bool Na_Lista(Lista lista, int colunaValor, int linha)
{
    return Linhas_Lista(lista, colunaValor).contains(linha);
}

int Ultima_Coluna_Matriz()
{
    return VarPublica::Matriz_Valores.isEmpty() ? int(User_Types_Public::Definicao_Ficha.Nu_Max_Colunas)
                                                : int(VarPublica::Matriz_Valores.first().size()) - 1;
}

// ---------------------------------------------------------------- the build in memory

Ficha_Montada montagem;
quint64 geracoes = 0;

// ---------------------------------------------------------------- the answers

// An answer a sheet keeps beside its amounts, in a field of every row of its
// sheet, and the public variable that holds it while the sheet is built (the
// monthly basis of 11 and 16 is kept month by month apart, in
// VarPublica::Forma_Calculo_Mes).
struct Resposta_Ficha
{
    QStringView ficha;
    QStringView campo;
    QString *resposta;
};
constexpr std::array Respostas_Fichas = {
    Resposta_Ficha{u"29A", u"In_PJ_Enquadrada", &VarPublica::Ficha_29A_PJ_Enquadrada},
    Resposta_Ficha{u"67A", u"Linha_15", &VarPublica::Ficha_67A_Linha_15},
    Resposta_Ficha{u"67A", u"Linha_16", &VarPublica::Ficha_67A_Linha_16},
    Resposta_Ficha{u"67A", u"Linha_17", &VarPublica::Ficha_67A_Linha_17},
    Resposta_Ficha{u"67A", u"Linha_18", &VarPublica::Ficha_67A_Linha_18},
    Resposta_Ficha{u"67B", u"Linha_13", &VarPublica::Ficha_67B_Linha_13},
    Resposta_Ficha{u"67B", u"Linha_14", &VarPublica::Ficha_67B_Linha_14},
    Resposta_Ficha{u"67B", u"Linha_15", &VarPublica::Ficha_67B_Linha_15},
    Resposta_Ficha{u"70", u"In_Entidade_Imune_Isenta", &VarPublica::Ficha_70_Imune_Isenta},
};
// One value of Valores_Respostas for each answer, no more, no fewer.
static_assert(Respostas_Fichas.size() == Quantidade_Respostas);

}

// The values of the answers, in the order of Respostas_Fichas.
Valores_Respostas Respostas_Atuais()
{
    Valores_Respostas valores;
    for (size_t i = 0; i < Respostas_Fichas.size(); ++i)
        valores[i] = *Respostas_Fichas[i].resposta;
    return valores;
}

namespace {

// ---------------------------------------------------------------- writing a row

// The row of a grid column being written: the values given to its fields;
// the others keep the table's defaults (a row added) or their stored values
// (a row updated).
struct Registro
{
    const Tabela_Dados &tabela;
    int coluna;
    QList<QVariant> valores;
    QList<bool> definido;

    Registro(const Tabela_Dados &t, int coluna_)
        : tabela(t), coluna(coluna_), valores(t.campos.size()), definido(t.campos.size(), false)
    {
    }

    void define(int campo, const QVariant &valor)
    {
        if (campo < 0)
            return;
        valores[campo] = valor;
        definido[campo] = true;
    }
    int inteiro(int campo) const { return campo >= 0 ? valores[campo].toInt() : 0; }
};

// Where a grid column's row stands in its table: the month, quarter, ten-day
// period and value column its save gives it, by field; a field the table
// lacks, or the save leaves to the table, is absent.
using Chaves_Coluna = std::array<std::pair<int, int>, 4>;

Chaves_Coluna Chaves_Da_Coluna(const Tabela_Dados &t, int coluna, const QString &ficha)
{
    int trimestre = -1;
    if (VarPublica::Tipo_Periodo == u"A")
        trimestre = 4;
    else if (VarPublica::Tipo_Periodo == u"T")
        trimestre = Obtem_Trimestre_Coluna(coluna);
    return {std::pair{t.mes, t.mes >= 0 ? Obtem_Mes_Coluna(coluna, ficha) : 0},
            std::pair{trimestre < 0 ? -1 : t.trimestre, trimestre},
            std::pair{t.decendio, Obtem_Decendio_Coluna(coluna)},
            std::pair{t.coluna, Obtem_Coluna_Valor(coluna, VarPublica::Tipo_Periodo)}};
}

// Whether a stored row stands where the save puts the row of a grid column:
// each of its places, as the one reader of a place reads it, is the column's.
bool Na_Coluna(const QList<QVariant> &linha, const Chaves_Coluna &chaves)
{
    for (const auto &[campo, valor] : chaves)
        if (campo >= 0 && !Leitura_Lugar::Le(linha[campo], valor, valor))
            return false;
    return true;
}

// The period of the row placed in a grid column, as its place was read
// (Na_Coluna): its month on a monthly sheet, else its quarter.
int Periodo_Da_Coluna(const Tabela_Dados &t, int coluna, const QString &ficha, bool mensal)
{
    const Chaves_Coluna chaves = Chaves_Da_Coluna(t, coluna, ficha);
    return mensal ? chaves[0].second : chaves[1].second;
}

// A text that has not become a number yet ("", ".", "-." ...) stores 0.
bool Numero_Inacabado(const QString &texto)
{
    return texto.isEmpty() || texto.startsWith(u'.') || texto.startsWith(QStringLiteral("-.")) || texto == u"-";
}

// A text written into a field of a grid column's row: the value the row was
// loaded with while the text reads as that value (Leitura_Resposta::Le: the
// same text without the blanks around it, a Null read as empty), so that a
// save writes nothing nobody changed, not even an empty text over a Null or
// a blank; the text without the blanks around it otherwise. A field that
// repeats another (`origem`) follows that one's change.
void Grava_Texto(Registro &reg, int campo, const QString &texto, int origem = -1)
{
    if (campo < 0)
        return;
    const auto &gravados = montagem.textosGravados;
    const auto lido = gravados.constFind({reg.coluna, origem < 0 ? campo : origem});
    const auto gravado = gravados.constFind({reg.coluna, campo});
    if (lido != gravados.cend() && gravado != gravados.cend()
        && Leitura_Resposta::Le(*lido) == Leitura_Resposta::Le(texto))
        reg.define(campo, *gravado);
    else
        reg.define(campo, texto.trimmed());
}

void Grava_Valor_Campo(Registro &reg, int campo, const QString &valor)
{
    if (reg.tabela.texto[campo]) {
        Grava_Texto(reg, campo, valor);
        return;
    }
    const QString texto = valor.trimmed();
    if (Numero_Inacabado(texto)) {
        reg.define(campo, 0.0);
        return;
    }
    Valor numero;
    switch (Valor::tentaLer(texto, numero)) {
    case Mascara::Leitura::Numero: reg.define(campo, numero.paraDouble()); return;
    case Mascara::Leitura::Estouro: Levanta(RuntimeError::TypeMismatch, FalhaCalculo::estouro().descricao());
    case Mascara::Leitura::Nao_Numero: break;
    }
    Levanta(RuntimeError::TypeMismatch, QStringLiteral("Tipos incompatíveis: \"%1\" não é um número (campo %2).")
                                            .arg(texto, reg.tabela.campos[campo]));
}

int Campo_Do_Item(const Registro &reg, int item)
{
    const int campo = reg.tabela.campoDoItem.value(item, -1);
    if (campo < 0)
        Levanta(RuntimeError::ItemNotFound,
                QStringLiteral("Item não encontrado nesta coleção: %1.%2").arg(reg.tabela.nome, Nome_Item(item)));
    return campo;
}

void Grava_Valor_Linha(Registro &reg, int item, const QString &valor)
{
    Grava_Valor_Campo(reg, Campo_Do_Item(reg, item), valor);
}

int Indice_Campo(const Tabela_Dados &t, const QString &nome)
{
    const int campo = t.indice(nome);
    if (campo < 0)
        Levanta(RuntimeError::ItemNotFound,
                QStringLiteral("Item não encontrado nesta coleção: %1.%2").arg(t.nome, nome));
    return campo;
}

void Preenche_Chaves_Registro(Registro &reg, int coluna, const QString &ficha)
{
    const Tabela_Dados &t = reg.tabela;
    const int mes = t.mes >= 0 || t.formaCalc >= 0 ? Obtem_Mes_Coluna(coluna, ficha) : 0;
    reg.define(t.declaracao, User_Types_Public::Declaracao_Corrente.In_Declaracao);
    reg.define(t.estabelecimento, User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento);
    reg.define(t.ficha, ficha);
    for (const auto &[campo, valor] : Chaves_Da_Coluna(t, coluna, ficha))
        reg.define(campo, valor);
    if (mes >= 1 && mes <= 12)
        Grava_Texto(reg, t.formaCalc, VarPublica::Forma_Calculo_Mes[mes]);
    else
        reg.define(t.formaCalc, QString());
    reg.define(t.pjEnquadrada, VarPublica::Ficha_29A_PJ_Enquadrada);
    // 67B's bookkeeping, repeated beside its line 13.
    if (t.escrituracao >= 0)
        Grava_Texto(reg, t.escrituracao, VarPublica::Ficha_67B_Linha_13, t.indice(QStringLiteral("Linha_13")));
    reg.define(t.empresa, VarPublica::Seq_Empresa_Corrente);
}

// The sheet's answers, each in its field of the row.
void Grava_Respostas(Registro &reg, const QString &ficha)
{
    for (const Resposta_Ficha &r : Respostas_Fichas)
        if (ficha == r.ficha)
            Grava_Texto(reg, Indice_Campo(reg.tabela, r.campo.toString()), *r.resposta);
}

// The fields that place a row where it stands on its sheet.
bool Campo_Chave(const Tabela_Dados &t, int campo)
{
    for (int chave : {t.declaracao, t.ficha, t.estabelecimento, t.empresa, t.mes, t.trimestre, t.decendio, t.coluna})
        if (chave >= 0 && chave == campo)
            return true;
    return false;
}

// Writes rows, one prepared statement per set of fields written (kept for
// the operation when one keeps its statements): an insertion adds the row
// with every field given; an update writes the fields given, but its keys,
// into the stored row it was loaded from, found by its rowid, and every
// field not given stays as stored.
class Gravacoes
{
public:
    // The rowid of the row added.
    qint64 insere(const Registro &reg) { return executa(reg, false, std::nullopt); }
    void atualiza(const Registro &reg, qint64 rowid) { executa(reg, true, rowid); }
    // The rows inserted or updated so far.
    int executadas = 0;

private:
    qint64 executa(const Registro &reg, bool atualiza, std::optional<qint64> rowid)
    {
        const auto escrito = [&](int i) { return reg.definido[i] && !(atualiza && Campo_Chave(reg.tabela, i)); };
        QString assinatura = atualiza ? QStringLiteral("U") : QStringLiteral("I");
        for (int i = 0; i < reg.valores.size(); ++i)
            if (escrito(i))
                assinatura += QString::number(i) + u',';
        if (atualiza && assinatura.size() == 1)
            return 0;
        ++executadas;
        auto it = comandos.find(assinatura);
        if (it == comandos.end()) {
            QStringList campos;
            for (int i = 0; i < reg.valores.size(); ++i)
                if (escrito(i))
                    campos << reg.tabela.campoSeguro(i);
            const QString marcas = QStringList(QList<QString>(campos.size(), QStringLiteral("?"))).join(u',');
            const QString sql = atualiza ? QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                               .arg(reg.tabela.segura, campos.join(QStringLiteral(" = ?,")))
                                         : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                               .arg(reg.tabela.segura, campos.join(u','), marcas);
            auto q = std::make_unique<StatementCache::Statement>(Banco::db(), sql);
            if (!(*q)->prepare())
                Levanta_Sql((*q)->lastError());
            it = comandos.emplace(assinatura, std::move(q)).first;
        }
        PreparedStatement &q = **it->second;
        int n = 0;
        for (int i = 0; i < reg.valores.size(); ++i)
            if (escrito(i))
                q.bind(n++, reg.valores[i]);
        if (rowid)
            q.bind(n, *rowid);
        if (!q.exec())
            Levanta_Sql(q.lastError());
        return rowid ? *rowid : q.lastInsertId();
    }

    std::map<QString, std::unique_ptr<StatementCache::Statement>> comandos;
};

// ---------------------------------------------------------------- saves that wait for a box

// Everything a save reads of the sheet in memory and of the open records.
struct Estado_Ficha
{
    tpDefinicaoFicha definicao;
    QString tipoPeriodo;
    short valores = 0;
    QString trimestres;
    short trimestreCorrente = 0;
    QList<int> mesesAtivos;
    Interno::Estado_Linhas linhas;
    QList<int> linhaPorItem;
    decltype(User_Types_Public::Valores_Transporte) transporte;
    std::array<QString, 13> formaCalculo;
    Valores_Respostas respostas;
    tpDeclaracao declaracao;
    tpEstabelecimento estabelecimento;
    int empresa = 0;
    Ficha_Montada ficha;

    static Estado_Ficha Captura()
    {
        Estado_Ficha e;
        e.definicao = User_Types_Public::Definicao_Ficha;
        e.tipoPeriodo = VarPublica::Tipo_Periodo;
        e.valores = VarPublica::Valores_Por_Periodo;
        e.trimestres = VarPublica::Trimestres_Ficha;
        e.trimestreCorrente = VarPublica::Trimestre_Corrente;
        e.mesesAtivos = Meses_Ativos;
        e.linhas = Interno::Estado_Linhas::Captura();
        e.linhaPorItem = VarPublica::Linha_Por_Item;
        e.transporte = User_Types_Public::Valores_Transporte;
        e.formaCalculo = VarPublica::Forma_Calculo_Mes;
        e.respostas = Respostas_Atuais();
        e.declaracao = User_Types_Public::Declaracao_Corrente;
        e.estabelecimento = User_Types_Public::Estabelecimento_Corrente;
        e.empresa = VarPublica::Seq_Empresa_Corrente;
        e.ficha = montagem;
        return e;
    }

    void restaura() const
    {
        User_Types_Public::Definicao_Ficha = definicao;
        VarPublica::Tipo_Periodo = tipoPeriodo;
        VarPublica::Valores_Por_Periodo = valores;
        VarPublica::Trimestres_Ficha = trimestres;
        VarPublica::Trimestre_Corrente = trimestreCorrente;
        Meses_Ativos = mesesAtivos;
        linhas.restaura();
        VarPublica::Linha_Por_Item = linhaPorItem;
        User_Types_Public::Valores_Transporte = transporte;
        VarPublica::Forma_Calculo_Mes = formaCalculo;
        for (size_t i = 0; i < Respostas_Fichas.size(); ++i)
            *Respostas_Fichas[i].resposta = respostas[i];
        User_Types_Public::Declaracao_Corrente = declaracao;
        User_Types_Public::Estabelecimento_Corrente = estabelecimento;
        VarPublica::Seq_Empresa_Corrente = empresa;
        montagem = ficha;
    }

    // The same sheet of the same declaration, establishment and company.
    bool mesmaFicha(const Estado_Ficha &outro) const
    {
        return ficha.ficha == outro.ficha.ficha && declaracao.In_Declaracao == outro.declaracao.In_Declaracao
            && estabelecimento.In_Seq_Estabelecimento == outro.estabelecimento.In_Seq_Estabelecimento
            && empresa == outro.empresa;
    }
};

std::vector<Estado_Ficha> &Adiadas()
{
    static std::vector<Estado_Ficha> adiadas;
    return adiadas;
}

bool esperaAgendada = false;

// The program's event loop looks again, a moment later, whether the box is gone.
void Agenda_Conclusao()
{
    if (esperaAgendada || !QCoreApplication::instance())
        return;
    esperaAgendada = true;
    QTimer::singleShot(50, [] {
        esperaAgendada = false;
        if (Adiadas().empty())
            return;
        if (VarPublica::Mensagem_Aberta != 0)
            Agenda_Conclusao();
        else
            Conclui_Gravacao_Adiada();
    });
}

// The save waits with a copy of the sheet as it stands; a later request for
// the same sheet replaces it.
void Adia_Gravacao()
{
    Estado_Ficha estado = Estado_Ficha::Captura();
    auto &adiadas = Adiadas();
    const auto igual = std::find_if(adiadas.begin(), adiadas.end(),
                                    [&](const Estado_Ficha &e) { return e.mesmaFicha(estado); });
    if (igual != adiadas.end())
        *igual = std::move(estado);
    else
        adiadas.push_back(std::move(estado));
    Agenda_Conclusao();
}

// ---------------------------------------------------------------- stale sheets

int declaracaoDasMarcas = 0;

void Confere_Declaracao_Marcas()
{
    const int aberta = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    if (declaracaoDasMarcas == aberta)
        return;
    VarPublica::Ficha_Desatualizada.fill(0);
    declaracaoDasMarcas = aberta;
}

// Where the failure of a save is, for the central error routine.
struct Local_Erro
{
    QString operacao = VarPublica::Operacao_Corrente;
    QString rotina = VarPublica::Rotina_Corrente;
    Local_Erro(const QString &ficha, const QString &rotina_)
    {
        VarPublica::Operacao_Corrente = QStringLiteral("Ficha ") + ficha;
        VarPublica::Rotina_Corrente = u'(' + rotina_ + u')';
    }
    ~Local_Erro()
    {
        VarPublica::Operacao_Corrente = operacao;
        VarPublica::Rotina_Corrente = rotina;
    }
};

int Relata(const QString &ficha, const QString &rotina, long numero, const QString &descricao)
{
    const Local_Erro local(ficha, rotina);
    return Formularios::Trata_Erro_Execucao(numero, descricao);
}

}

// ---------------------------------------------------------------- the sheet in memory

namespace Interno {

Ficha_Montada &Montagem()
{
    return montagem;
}

void Inicia_Montagem(const QString &ficha, int apresentacao, bool formulario)
{
    montagem = Ficha_Montada();
    montagem.ficha = ficha;
    montagem.apresentacao = apresentacao;
    montagem.formulario = formulario;
    montagem.declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    montagem.estabelecimento = User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento;
    montagem.empresa = VarPublica::Seq_Empresa_Corrente;
    montagem.geracao = ++geracoes;
}

}

const Ficha_Montada &Ficha_Em_Memoria()
{
    return montagem;
}

const Celula_Fora_Do_Tipo *Fora_Do_Tipo(int linha, int coluna)
{
    // Asked for every cell a formula reads: a sound sheet answers at once.
    if (montagem.foraDoTipo.isEmpty())
        return nullptr;
    for (const Celula_Fora_Do_Tipo &c : std::as_const(montagem.foraDoTipo)) {
        if (c.linha != linha || c.coluna != coluna)
            continue;
        const auto &matriz = VarPublica::Matriz_Valores;
        const bool mantida = linha >= 0 && linha < matriz.size() && coluna >= 0 && coluna < matriz[linha].size()
            && matriz[linha][coluna] == c.texto;
        return mantida ? &c : nullptr;
    }
    return nullptr;
}

Calculo_Generico::Celulas_Grade *Mantidas_Da_Ficha()
{
    return montagem.foraDoTipo.isEmpty() && montagem.lugaresIncertos.isEmpty() && montagem.mantidas.isEmpty()
               ? nullptr
               : &montagem.mantidas;
}

namespace {

// Every cell of a grid column's lines, left as stored.
void Mantem_Coluna(int coluna)
{
    const auto &linhas = VarPublica::Linhas_Ficha;
    for (int r = 0; r < linhas.size(); ++r)
        if (linhas[r][Col_Linha::Item].toInt() != 0)
            montagem.mantidas.insert({r, coluna});
}

}

Digitacao_Celula::Digitacao_Celula(int linha, int coluna)
    : foraDoTipo(montagem.foraDoTipo), mantidas(montagem.mantidas)
{
    auto &celulas = montagem.foraDoTipo;
    const auto substituida = std::find_if(celulas.begin(), celulas.end(), [&](const Celula_Fora_Do_Tipo &c) {
        return c.linha == linha && c.coluna == coluna;
    });
    if (substituida == celulas.end())
        return;
    celulas.erase(substituida);
    montagem.mantidas.clear();
    for (const Celula_Fora_Do_Tipo &c : std::as_const(celulas))
        montagem.mantidas.insert({c.linha, c.coluna});
    for (int c : std::as_const(montagem.lugaresIncertos))
        Mantem_Coluna(c);
}

Digitacao_Celula::~Digitacao_Celula()
{
    if (confirmada)
        return;
    montagem.foraDoTipo = foraDoTipo;
    montagem.mantidas = mantidas;
}

namespace Interno {

void Guarda_Abertura()
{
    montagem.abertura = VarPublica::Matriz_Valores;
    montagem.respostasAbertura = Respostas_Atuais();
    montagem.formaCalculoAbertura = VarPublica::Forma_Calculo_Mes;
    montagem.foraDoTipoAbertura.clear();
    for (const Celula_Fora_Do_Tipo &c : std::as_const(montagem.foraDoTipo))
        montagem.foraDoTipoAbertura.insert({c.linha, c.coluna});
}

}

bool Ficha_Alteravel()
{
    if (montagem.alteravel())
        return true;
    MessageService::show(QStringLiteral("Os valores gravados da ficha %1 não puderam ser lidos por inteiro: "
                                        "a ficha não pode ser alterada.")
                             .arg(montagem.ficha),
                         MessageService::vbCritical);
    return false;
}

// ---------------------------------------------------------------- selection

Selecao_Ficha Monta_Selecao_Ficha(const QString &ficha)
{
    const Tabela_Dados &t = Tabela_Da_Ficha(ficha);
    Selecao_Ficha s;
    s.tabela = t.segura;
    QStringList condicoes;
    auto condicao = [&](int campo, const QVariant &valor) {
        if (campo < 0)
            return;
        condicoes << t.campoSeguro(campo) + QStringLiteral(" = ?");
        s.valores << valor;
    };
    condicao(t.declaracao, User_Types_Public::Declaracao_Corrente.In_Declaracao);
    condicao(t.ficha, ficha);
    condicao(t.estabelecimento, User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento);
    condicao(t.empresa, VarPublica::Seq_Empresa_Corrente);
    if (condicoes.isEmpty())
        Levanta(RuntimeError::InvalidProcedureCall,
                QStringLiteral("As linhas da tabela \"%1\" não pertencem a uma declaração, estabelecimento ou empresa: "
                               "a ficha %2 não pode ser lida nem gravada.")
                    .arg(t.nome, ficha));
    s.condicao = condicoes.join(QStringLiteral(" AND "));

    QStringList ordem;
    for (int campo : {t.mes >= 0 ? t.mes : t.trimestre, t.decendio, t.coluna})
        if (campo >= 0)
            ordem << t.campoSeguro(campo);
    ordem << QStringLiteral("rowid");
    s.ordem = ordem.join(QStringLiteral(", "));
    return s;
}

// ---------------------------------------------------------------- defaults

void Inicializa_Valores_Grade()
{
    auto &matriz = VarPublica::Matriz_Valores;
    const auto &linhas = VarPublica::Linhas_Ficha;
    const int ultima = Ultima_Coluna_Matriz();
    for (int r = 0; r < linhas.size() && r < matriz.size(); ++r) {
        for (int c = 2; c <= ultima && c < matriz[r].size(); ++c) {
            const int k = Coluna_Valor_Grade(c);
            const QString mascara = k > 0 ? linhas[r][Col_Linha::Mascara_Valor(k)] : QString();
            const bool caracteres = Mascara::E_Data(mascara) || mascara.startsWith(u"@@@.@@")
                || mascara.startsWith(u"@@.@@@");
            matriz[r][c] = caracteres ? QStringLiteral(" ") : QStringLiteral("0");
        }
    }
    for (int c = 2; c <= ultima; ++c) {
        const int k = Coluna_Valor_Grade(c);
        if (k == 0)
            continue;
        for (int r : Linhas_Lista(Lista::Bloqueadas, k)) {
            if (r < 0 || r >= linhas.size() || r >= matriz.size() || c >= matriz[r].size())
                continue;
            if (linhas[r][Col_Linha::Captacao(k)].trimmed() != u"2")
                matriz[r][c].clear();
        }
    }
}

// ---------------------------------------------------------------- load

namespace {

// "linha 01 - Imposto ... (1º Trimestre, Percentual (%)): 1000000000000000"
QString Descreve_Celula(const Celula_Fora_Do_Tipo &celula)
{
    const auto &l = VarPublica::Linhas_Ficha.at(celula.linha);
    QString texto = QStringLiteral("linha %1 - %2")
                        .arg(l[Col_Linha::Item].trimmed().rightJustified(2, u'0'), l[Col_Linha::Descricao].trimmed());
    for (const Coluna_Grade &g : montagem.colunas.colunas) {
        if (g.coluna != celula.coluna)
            continue;
        QStringList partes;
        for (const QString &parte : {g.tituloPeriodo, g.titulo.value_or(QString())})
            if (!parte.trimmed().isEmpty())
                partes << parte.trimmed();
        if (!partes.isEmpty())
            texto += QStringLiteral(" (%1)").arg(partes.join(QStringLiteral(", ")));
    }
    return texto + QStringLiteral(": ") + celula.texto;
}

// The grid's value columns no stored row was placed in.
QList<int> Colunas_Vagas()
{
    QList<int> vagas;
    for (int c = 2; c <= Ultima_Coluna_Matriz(); ++c)
        if (Coluna_Valor_Grade(c) != 0 && !montagem.colunasGravadas.contains(c))
            vagas << c;
    return vagas;
}

// A stored row's place as stored, by the place fields the grid's columns
// read ("Trimestre 0 - Coluna 1", "Mês 10a - Coluna 1").
QString Descreve_Lugar(const QList<QVariant> &linha, const Chaves_Coluna &chaves)
{
    static const char *const nomes[] = {"Mês", "Trimestre", "Decêndio", "Coluna"};
    QStringList partes;
    for (size_t i = 0; i < chaves.size(); ++i)
        if (const int campo = chaves[i].first; campo >= 0)
            partes << QStringLiteral("%1 %2").arg(QString::fromUtf8(nomes[i]), Leitura_Lugar::Texto(linha[campo]));
    return partes.join(QStringLiteral(" - "));
}

// Outside a verification's run (which names such rows itself), the places
// a row left out of the grid may stand for: for the open form and a
// printout, the column whose place it holds beside the row placed there;
// and, where the table's places are uncertain (Lugares_Incertos), every
// column no row was placed in.
void Marca_Lugares_Incertos(const Tabela_Dados &t, const std::vector<QList<QVariant>> &armazenadas,
                            const std::vector<bool> &tomada, const std::vector<Chaves_Coluna> &chaves)
{
    if (Celulas_Danificadas::Em_Execucao())
        return;
    const bool apresentada = montagem.formulario || montagem.apresentacao == 2;
    for (size_t i = 0; i < armazenadas.size() && apresentada; ++i) {
        if (tomada[i])
            continue;
        const auto dobrada = std::find_if(chaves.begin(), chaves.end(),
                                          [&](const Chaves_Coluna &c) { return Na_Coluna(armazenadas[i], c); });
        if (dobrada != chaves.end())
            montagem.lugaresIncertos << 2 + int(dobrada - chaves.begin());
    }
    if (Lugares_Incertos::Tabela_Incerta(t.nome))
        montagem.lugaresIncertos << Colunas_Vagas();
}

// For a printout's note, outside a verification's run, each row left out of
// the grid by its place as stored, and why: it has no place the grid shows,
// or another row holds its place.
QStringList Descreve_Deixadas(const std::vector<QList<QVariant>> &armazenadas, const std::vector<bool> &tomada,
                              const std::vector<Chaves_Coluna> &chaves)
{
    if (montagem.apresentacao != 2 || Celulas_Danificadas::Em_Execucao() || chaves.empty())
        return {};
    QStringList deixadas;
    for (size_t i = 0; i < armazenadas.size(); ++i) {
        if (tomada[i])
            continue;
        const bool dobrada = std::any_of(chaves.begin(), chaves.end(),
                                         [&](const Chaves_Coluna &c) { return Na_Coluna(armazenadas[i], c); });
        deixadas << Descreve_Lugar(armazenadas[i], chaves.front())
                        + (dobrada ? QStringLiteral(": lugar ocupado por outro registro")
                                   : QStringLiteral(": fora do lugar"));
    }
    return deixadas;
}

// The values of the row a query of "SELECT *, rowid" stands on.
QList<QVariant> Valores_Linha(const PreparedStatement &q)
{
    const int n = q.columnCount();
    QList<QVariant> valores;
    valores.reserve(n);
    for (int i = 0; i < n; ++i)
        valores << q.value(i);
    return valores;
}

// A stored row becomes its grid column's: a save in place writes into it,
// keeping a text field as the row holds it while what it would write reads
// the same. The row as read, its rowid last.
void Toma_Linha(const Tabela_Dados &t, int coluna, const QList<QVariant> &linha)
{
    montagem.colunasGravadas << coluna;
    montagem.linhaDaColuna.insert(coluna, linha.last().toLongLong());
    montagem.linhasGravadas.insert(coluna, linha);
    for (int i = 0; i < int(t.campos.size()); ++i)
        if (t.texto[i] && !Campo_Chave(t, i))
            montagem.textosGravados.insert({coluna, i}, linha[i]);
}

// Each stored row goes to the grid column whose save puts it where it
// stands, in the order of the columns; a row no column takes (a value column
// the sheet lacks, a period it does not have, a second row of one column:
// another program or a damaged file) is left out of the grid and, by its
// rowid (the row's last value), out of the save.
std::vector<std::pair<int, const QList<QVariant> *>> Coloca_Linhas(const Tabela_Dados &t, const QString &ficha,
                                                                   const std::vector<QList<QVariant>> &armazenadas,
                                                                   QStringList &deixadas)
{
    const int ultima = Ultima_Coluna_Matriz();
    std::vector<std::pair<int, const QList<QVariant> *>> colocadas;
    std::vector<bool> tomada(armazenadas.size(), false);
    std::vector<Chaves_Coluna> chavesColunas;
    chavesColunas.reserve(std::max(0, ultima - 1));
    for (int c = 2; c <= ultima; ++c) {
        const Chaves_Coluna &chaves = chavesColunas.emplace_back(Chaves_Da_Coluna(t, c, ficha));
        for (size_t i = 0; i < armazenadas.size(); ++i) {
            if (tomada[i] || !Na_Coluna(armazenadas[i], chaves))
                continue;
            tomada[i] = true;
            colocadas.emplace_back(c, &armazenadas[i]);
            Toma_Linha(t, c, armazenadas[i]);
            break;
        }
    }
    for (size_t i = 0; i < armazenadas.size(); ++i)
        if (!tomada[i])
            montagem.linhasDeixadas << armazenadas[i].last().toLongLong();
    Marca_Lugares_Incertos(t, armazenadas, tomada, chavesColunas);
    deixadas = Descreve_Deixadas(armazenadas, tomada, chavesColunas);
    return colocadas;
}

// The cells whose stored value the verification's run named damaged (or
// no amount reads), to be left as stored: by the stored row of their grid
// column, and a row named whole (out of place, or one of a place held
// twice) gives every cell of its column. Where the table's places are
// uncertain (a row out of place, or two rows for one place), a grid column no
// stored row was placed in may be the place a row was taken from: its cells
// are left too, so that nothing reads the place as empty.
void Marca_Mantidas(const Tabela_Dados &t)
{
    for (const Celula_Fora_Do_Tipo &c : std::as_const(montagem.foraDoTipo))
        montagem.mantidas.insert({c.linha, c.coluna});
    if (Lugares_Incertos::Tabela_Incerta(t.nome))
        for (int c : Colunas_Vagas())
            Mantem_Coluna(c);
    for (int c : std::as_const(montagem.lugaresIncertos))
        Mantem_Coluna(c);
    const auto &linhas = VarPublica::Linhas_Ficha;
    const QHash<qint64, QSet<QString>> nomeadas = Celulas_Danificadas::Celulas_Da_Tabela(t.nome);
    if (nomeadas.isEmpty())
        return;
    for (auto it = montagem.linhaDaColuna.cbegin(); it != montagem.linhaDaColuna.cend(); ++it) {
        const auto colunas = nomeadas.constFind(it.value());
        if (colunas == nomeadas.cend())
            continue;
        for (int r = 0; r < linhas.size(); ++r) {
            const int i = t.campoDoItem.value(linhas[r][Col_Linha::Item].toInt(), -1);
            if (i >= 0 && (colunas->contains(QString()) || colunas->contains(t.campos[i].toUpper())))
                montagem.mantidas.insert({r, it.key()});
        }
    }
}

}

void Avisa_Gravados(const QString &ficha, const QStringList &celulas, const QStringList &registros)
{
    QStringList partes;
    if (!celulas.isEmpty())
        partes << QStringLiteral("A ficha %1 guarda valores que não são números ou que nenhuma quantia comporta (um "
                                 "arquivo danificado ou alterado fora do programa):\n%2\n\nEles são mostrados como "
                                 "estão gravados, com todos os algarismos, e mantidos até que sejam corrigidos; os "
                                 "totais que os leem não foram calculados.")
                      .arg(ficha, celulas.join(u'\n'));
    if (!registros.isEmpty())
        partes << QStringLiteral("A ficha %1 %2guarda registros fora do seu lugar ou em um lugar que outro registro "
                                 "ocupa (um arquivo danificado ou alterado fora do programa), nomeados pelo lugar como "
                                 "está gravado:\n%3\n\nEles são mantidos como estão gravados até que sejam corrigidos; "
                                 "o que lê os lugares que eles podem ocupar não foi calculado.")
                      .arg(ficha, celulas.isEmpty() ? QString() : QStringLiteral("também "), registros.join(u'\n'));
    if (!partes.isEmpty())
        MessageService::show(partes.join(QStringLiteral("\n\n")), MessageService::vbExclamation);
}

bool Carrega_Valores_Ficha(const QString &ficha)
{
    montagem.foraDoTipo.clear();
    montagem.colunasGravadas.clear();
    montagem.linhasDeixadas.clear();
    montagem.enquadradaArmazenada.clear();
    montagem.textosGravados.clear();
    montagem.linhaDaColuna.clear();
    montagem.linhasGravadas.clear();
    montagem.mantidas.clear();
    montagem.lugaresIncertos.clear();
    try {
        const Tabela_Dados &t = Tabela_Da_Ficha(ficha);
        const Selecao_Ficha s = Monta_Selecao_Ficha(ficha);
        std::vector<QList<QVariant>> linhasArmazenadas;
        {
            // Kept for a recalculation, which loads some sheets once per establishment.
            const StatementCache::Statement comando(
                Banco::db(),
                QStringLiteral("SELECT *, rowid FROM %1 WHERE %2 ORDER BY %3").arg(s.tabela, s.condicao, s.ordem));
            PreparedStatement &q = *comando;
            if (!q.prepare())
                Levanta_Sql(q.lastError());
            for (int i = 0; i < s.valores.size(); ++i)
                q.bind(i, s.valores[i]);
            if (!q.select())
                Levanta_Sql(q.lastError());
            while (q.next())
                linhasArmazenadas.push_back(Valores_Linha(q));
            if (q.lastError().isValid())
                Levanta_Sql(q.lastError());
        }

        // In a run, a sheet of a parent that holds no row, in a table whose
        // places are uncertain (a row out of place, a place held twice, a
        // row pointing at no parent): the rows may be that one, so that
        // nothing is computed, nor created, for it.
        // A sheet built only to name what it leaves as stored, with no row,
        // leaves nothing: its own opening reports it.
        if (linhasArmazenadas.empty()
            && (montagem.paraNomear
                || (Celulas_Danificadas::Em_Execucao() && Lugares_Incertos::Tabela_Incerta(t.nome)))) {
            montagem.cargaParcial = true;
            return false;
        }
        if (linhasArmazenadas.empty()) {
            MessageService::show(QStringLiteral("Erro na rotina de criação de registros da ficha ") + ficha);
            Inicializa_Valores_Grade();
            User_Types_Public::Carrega_Valores_Transportados(ficha);
            return true;
        }

        const bool estimativa = ficha == u"11" || ficha == u"16";
        if (estimativa)
            for (int m = 1; m <= 12; ++m)
                VarPublica::Forma_Calculo_Mes[m] = QStringLiteral("0");
        // A column no stored row is placed in computes as a new sheet's.
        Inicializa_Valores_Grade();

        auto &matriz = VarPublica::Matriz_Valores;
        const auto &linhas = VarPublica::Linhas_Ficha;
        const int valoresPeriodo = VarPublica::Valores_Por_Periodo;
        QStringList deixadas;
        for (const auto &[c, armazenada] : Coloca_Linhas(t, ficha, linhasArmazenadas, deixadas)) {
            const QList<QVariant> &linha = *armazenada;
            // An answer as the sheet reads it.
            auto resposta = [&](const QString &nome) { return Leitura_Resposta::Le(linha[Indice_Campo(t, nome)]); };

            if (estimativa) {
                const int mes = Periodo_Da_Coluna(t, c, ficha, true);
                if (mes < 1 || mes > 12)
                    Levanta(RuntimeError::SubscriptOutOfRange,
                            QStringLiteral("Subscrito fora do intervalo: mês %1 da ficha %2.").arg(mes).arg(ficha));
                VarPublica::Forma_Calculo_Mes[mes] = resposta(QStringLiteral("In_Forma_Calc"));
                VarPublica::Ultima_Coluna_Regras = 99;
                Aplica_Regras_Ficha(ficha, mes, c, true);
            } else if (Tem_Regras_Ficha(ficha)) {
                VarPublica::Ultima_Coluna_Regras = 99;
                Aplica_Regras_Ficha(ficha, Periodo_Da_Coluna(t, c, ficha, ficha == u"68A"), c, true);
            } else if (t.pjEnquadrada >= 0 && ficha != u"29A") {
                montagem.enquadradaArmazenada.insert(c, linha[t.pjEnquadrada]);
            }
            for (const Resposta_Ficha &r : Respostas_Fichas)
                if (ficha == r.ficha)
                    *r.resposta = resposta(r.campo.toString());

            const int k = Coluna_Valor_Grade(c);
            for (int r = 0; r < linhas.size() && r < matriz.size(); ++r) {
                QString &celula = matriz[r][c];
                const int item = linhas[r][Col_Linha::Item].toInt();
                if (item == 0 || k == 0 || (Na_Lista(Lista::Bloqueadas, k, r) && !Na_Lista(Lista::Total, k, r))) {
                    celula.clear();
                    continue;
                }
                const int i = t.campoDoItem.value(item, -1);
                if (i < 0)
                    Levanta(RuntimeError::ItemNotFound,
                            QStringLiteral("Item não encontrado nesta coleção: %1.%2").arg(t.nome, Nome_Item(item)));
                const QVariant &v = linha[i];
                const bool texto = t.texto[i];
                if (const std::optional<QString> danificado = Armazenado_Danificado(v, texto)) {
                    celula = *danificado;
                    montagem.foraDoTipo << Celula_Fora_Do_Tipo{r, c, celula, v};
                    continue;
                }
                const QString &mascara = linhas[r][Col_Linha::Mascara_Valor(k)];
                try {
                    if (valoresPeriodo > 2) {
                        celula = Formata_Armazenado(v, texto, mascara);
                    } else if (Mascara_Caracteres_Ou_Percentual(mascara)) {
                        celula = mascara.startsWith(u'@') && Nulo_Ou_Zero(v, texto) ? QStringLiteral(" ")
                                                                                   : Texto_Armazenado(v, texto);
                    } else if (ficha == u"38" && r > 17 && valoresPeriodo == 1) {
                        celula = Texto_Armazenado(v, texto);
                    } else {
                        celula = Formata_Armazenado(v, texto, mascara);
                    }
                } catch (const FalhaCalculo &e) {
                    // A stored value the cell's mask cannot show: the message
                    // names it where the user can find it.
                    throw FalhaCalculo(QStringLiteral("%1 Ficha %2, %3: %4.")
                                           .arg(e.descricao(), ficha, Nome_Item(item), Texto_Armazenado(v, texto)));
                }
            }
        }
        User_Types_Public::Carrega_Valores_Transportados(ficha);
        // During a verification the run has named what the sheet holds
        // damaged: the sheet computes around it, with no message of its own.
        if (Celulas_Danificadas::Em_Execucao()) {
            Marca_Mantidas(t);
            return true;
        }
        // Shown as stored, and left so with whatever reads them: the form's
        // save writes only what the user changes. A place a row may stand
        // for, or a cell a source's build named in this opening
        // (Reconstroi_Fontes): the sheet computes around it, as in the
        // verification's run.
        if (Celulas_Danificadas::Alguma() || !montagem.foraDoTipo.isEmpty() || !montagem.lugaresIncertos.isEmpty()) {
            Marca_Mantidas(t);
            montagem.soAlteradas = montagem.formulario;
        }
        if (!montagem.paraNomear && (!montagem.foraDoTipo.isEmpty() || !deixadas.isEmpty())) {
            QStringList celulas;
            for (const Celula_Fora_Do_Tipo &c : std::as_const(montagem.foraDoTipo))
                celulas << Descreve_Celula(c);
            Avisa_Gravados(ficha, celulas, deixadas);
        }
        // A printout computes around them, as the verification does: the
        // totals that read them print as stored, every other one computed.
        // A build for printing is never saved.
        return montagem.foraDoTipo.isEmpty() || montagem.apresentacao == 2 || montagem.paraNomear;
    } catch (const Raised &e) {
        montagem.cargaParcial = true;
        if (!montagem.paraNomear)
            MessageService::show(QStringLiteral("%1 - %2").arg(e.error.number).arg(e.error.description));
    } catch (const FalhaCalculo &e) {
        montagem.cargaParcial = true;
        if (!montagem.paraNomear)
            MessageService::show(QStringLiteral("%1 - %2").arg(RuntimeError::TypeMismatch).arg(e.descricao()));
    }
    return false;
}

// ---------------------------------------------------------------- save

namespace {

// The stored value of a cell that no amount could read, while the cell
// still holds it as loaded; nothing once it was typed over or computed.
const QVariant *Armazenado_Fora_Do_Tipo(int linha, int coluna)
{
    const Celula_Fora_Do_Tipo *c = Fora_Do_Tipo(linha, coluna);
    return c ? &c->armazenado : nullptr;
}

// Whether a cell's text gives the value it gave when the form opened: the
// same text, or the same amount ("" and "0", "1500" and "1.500,00").
bool Mesmo_Valor(const QString &antes, const QString &agora)
{
    if (antes == agora)
        return true;
    const auto le = [](const QString &texto, Valor &valor) {
        const QString aparado = texto.trimmed();
        if (Numero_Inacabado(aparado))
            return true;
        return Valor::tentaLer(aparado, valor) == Mascara::Leitura::Numero;
    };
    Valor a, b;
    return le(antes, a) && le(agora, b) && a == b;
}

// A cell of a form's sheet that its save leaves as stored: one that still
// holds a stored value no amount reads, or whose value is the one it opened
// with. A cell that held such a value and was typed over always changed.
bool Sem_Alteracao(int linha, int coluna, const QString &valor)
{
    if (Fora_Do_Tipo(linha, coluna))
        return true;
    return !montagem.foraDoTipoAbertura.contains({linha, coluna})
        && Mesmo_Valor(montagem.abertura.value(linha).value(coluna), valor);
}

// Whether the user changed a cell of a form's sheet that saves only what changed.
bool Alguma_Digitada()
{
    const auto &matriz = VarPublica::Matriz_Valores;
    for (int r = 0; r < matriz.size(); ++r)
        for (int c = 2; c < matriz[r].size(); ++c)
            if (!Sem_Alteracao(r, c, matriz[r][c]))
                return true;
    return false;
}

// Whether the open form's grid column that no stored row was placed in holds
// a value the user typed, where no row left out of the grid may stand for it
// (such a place is uncertain, and refuses what is typed). A run's build, or
// a sheet with no row at all, writes as it always did.
bool Coluna_Vaga_Digitada(int coluna)
{
    if (!montagem.formulario || montagem.lugaresIncertos.contains(coluna))
        return false;
    const auto &matriz = VarPublica::Matriz_Valores;
    for (int r = 0; r < matriz.size(); ++r)
        if (coluna < matriz[r].size() && !Mesmo_Valor(montagem.abertura.value(r).value(coluna), matriz[r][coluna]))
            return true;
    return false;
}

// The sheet's stored rows, but those the load left out of the grid.
void Exclui_Linhas_Gravadas(const Selecao_Ficha &s)
{
    const QList<qint64> &deixadas = montagem.linhasDeixadas;
    QString condicao = s.condicao;
    if (!deixadas.isEmpty())
        condicao += QStringLiteral(" AND rowid NOT IN (%1)")
                        .arg(QStringList(QList<QString>(deixadas.size(), QStringLiteral("?"))).join(u','));
    const StatementCache::Statement exclui(Banco::db(), QStringLiteral("DELETE FROM %1 WHERE %2").arg(s.tabela, condicao));
    if (!exclui->prepare())
        Levanta_Sql(exclui->lastError());
    for (int i = 0; i < s.valores.size(); ++i)
        exclui->bind(i, s.valores[i]);
    for (int i = 0; i < deixadas.size(); ++i)
        exclui->bind(int(s.valores.size()) + i, deixadas[i]);
    if (!exclui->exec())
        Levanta_Sql(exclui->lastError());
}

// A line that does not apply holds no figure: a row written anew leaves its
// number field at the table's default (0), and a row written in place is
// given that 0 where it stored another value (a figure typed while the line
// applied, before the basis of the month, the quarters or the form of
// taxation changed). A text line keeps what it holds.
void Sem_Figura(Registro &reg, int item, const QList<QVariant> &gravada)
{
    const int campo = reg.tabela.campoDoItem.value(item, -1);
    if (campo < 0 || reg.tabela.texto[campo] || Nulo_Ou_Zero(gravada.value(campo), false))
        return;
    reg.define(campo, 0.0);
}

// A row the save added, as stored (its fields not written hold the table's
// defaults), read as the load reads the sheet's rows.
QList<QVariant> Linha_Armazenada(const Tabela_Dados &t, qint64 rowid)
{
    const StatementCache::Statement le(Banco::db(),
                                       QStringLiteral("SELECT *, rowid FROM %1 WHERE rowid = ?").arg(t.segura));
    PreparedStatement &q = *le;
    if (!q.prepare())
        Levanta_Sql(q.lastError());
    q.bind(0, rowid);
    if (!q.select() || !q.next())
        Levanta_Sql(q.lastError());
    QList<QVariant> linha = Valores_Linha(q);
    q.reset();
    return linha;
}

// The cells left as stored are named to the run as its damaged values are:
// the checks after the recalculation skip what reads a total that was not
// computed, as they skip what reads the value it reads.
void Nomeia_Mantidas(const Tabela_Dados &t)
{
    const auto &linhas = VarPublica::Linhas_Ficha;
    for (const auto &[r, c] : std::as_const(montagem.mantidas)) {
        const int i = r < linhas.size() ? t.campoDoItem.value(linhas[r][Col_Linha::Item].toInt(), -1) : -1;
        if (i >= 0 && montagem.linhaDaColuna.contains(c))
            Celulas_Danificadas::Marca_Celula(t.nome, montagem.linhaDaColuna.value(c), t.campos[i]);
    }
}

}

namespace Interno {

void Nomeia_Mantidas_Ficha()
{
    if (!montagem.mantidas.isEmpty())
        Nomeia_Mantidas(Tabela_Da_Ficha(montagem.ficha));
}

}

// The rows a save in place wrote, by grid column, as stored: a row added for
// a column that had none, or the column's stored row written into.
struct Linha_Escrita
{
    int coluna;
    QList<QVariant> linha;
    bool inserida;
};
using Linhas_Escritas = std::vector<Linha_Escrita>;

// The rows of the sheet in memory in place of its stored ones, as one level of
// TransactionScope; a failure rolls that level back and is raised. False
// when nothing was written (a form's sheet with nothing changed). A save of
// its own (`propria`: no outer level may still roll it back) gives the rows
// it wrote in place as stored.
static bool Grava_Linhas_Ficha(const QString &ficha, bool propria, Linhas_Escritas &escritas)
{
    escritas.clear();
    const Tabela_Dados &t = Tabela_Da_Ficha(ficha);
    const bool outraDeclaracao = montagem.declaracao != User_Types_Public::Declaracao_Corrente.In_Declaracao;
    const bool outroEstabelecimento =
        t.estabelecimento >= 0
        && montagem.estabelecimento != User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento;
    const bool outraEmpresa = t.empresa >= 0 && montagem.empresa != VarPublica::Seq_Empresa_Corrente;
    if (outraDeclaracao || outroEstabelecimento || outraEmpresa)
        Levanta(RuntimeError::InvalidProcedureCall,
                QStringLiteral("A ficha %1 em memória pertence a outra declaração, estabelecimento ou empresa: "
                               "nada foi gravado.")
                    .arg(ficha));
    const Selecao_Ficha s = Monta_Selecao_Ficha(ficha);

    TransactionScope escopo(Banco::db());
    escopo.requireActive();

    // Built while the verification has named damaged values: each row is
    // written in place, but for the cells left as stored. A form's sheet
    // holding such values writes in place what changed since it opened, and
    // nothing else: the answers only when one of them changed, the rules of
    // the sheet as the form applied them.
    const bool soAlteradas = montagem.soAlteradas;
    // A sheet built without its window writes in place, but for the cells left
    // as stored, when the run named values or the build left cells as stored
    // (it read a place a row may have left, or a value no amount reads).
    const bool emLugar = montagem.formulario ? soAlteradas
                                             : Celulas_Danificadas::Alguma() || !montagem.mantidas.isEmpty();
    const bool nasLinhas = !montagem.linhaDaColuna.isEmpty() && emLugar;
    const bool respostasAlteradas = !soAlteradas || montagem.respostasAbertura != Respostas_Atuais()
        || montagem.formaCalculoAbertura != VarPublica::Forma_Calculo_Mes;
    // The rows the load left out of the grid stay as they are, and so do the
    // grid's columns that had no row: what the store holds of this sheet is
    // replaced, nothing beside it.
    const QList<qint64> &deixadas = montagem.linhasDeixadas;
    const bool criaLinhas = montagem.colunasGravadas.isEmpty() && deixadas.isEmpty();
    // Nothing typed, nothing written.
    if (soAlteradas && !respostasAlteradas && !Alguma_Digitada())
        return false;
    if (!nasLinhas)
        Exclui_Linhas_Gravadas(s);

    const bool estimativa = ficha == u"11" || ficha == u"16";
    const auto &linhas = VarPublica::Linhas_Ficha;
    Gravacoes gravacoes;
    const int ultima = Ultima_Coluna_Matriz();
    for (int c = 2; c <= ultima; ++c) {
        // A grid column no stored row was placed in gets a row of its own
        // when the user typed in it: no row left out may stand for it.
        const bool nova = !criaLinhas && !montagem.colunasGravadas.contains(c);
        if (nova && !Coluna_Vaga_Digitada(c))
            continue;
        const int k = Coluna_Valor_Grade(c);
        Registro reg(t, c);
        if (respostasAlteradas || nova) {
            Preenche_Chaves_Registro(reg, c, ficha);
            const auto enquadrada = montagem.enquadradaArmazenada.constFind(c);
            if (enquadrada != montagem.enquadradaArmazenada.cend())
                reg.define(t.pjEnquadrada, *enquadrada);
        }
        auto respostas = [&] {
            if (respostasAlteradas || nova)
                Grava_Respostas(reg, ficha);
        };
        respostas();

        // What is stored agrees with the answers: the rules of the column
        // run again, and recompute it with what was typed in the columns
        // before it (a later month adds the earlier ones). A form's sheet
        // holding cells left as stored computes around them.
        if (Tem_Regras_Ficha(ficha)) {
            const bool mensal = estimativa || ficha == u"68A";
            const int periodo = Periodo_Da_Coluna(t, c, ficha, mensal);
            VarPublica::Ultima_Coluna_Regras = 99;
            Aplica_Regras_Ficha(ficha, periodo, c, false);
            const bool base = periodo >= 1 && periodo <= 12;
            if (estimativa && t.formaCalc >= 0
                && (!soAlteradas || nova || !base
                    || montagem.formaCalculoAbertura[periodo] != VarPublica::Forma_Calculo_Mes[periodo])) {
                if (base)
                    Grava_Texto(reg, t.formaCalc, VarPublica::Forma_Calculo_Mes[periodo]);
                else
                    reg.define(t.formaCalc, QString());
            }
        }

        for (int r = 0; r < linhas.size() && r < VarPublica::Matriz_Valores.size(); ++r) {
            const int item = linhas[r][Col_Linha::Item].toInt();
            if (item == 0 || k == 0)
                continue;
            if (nasLinhas && !nova && montagem.mantidas.contains({r, c}))
                continue;
            if (Na_Lista(Lista::Bloqueadas, k, r) && !Na_Lista(Lista::Transporte, k, r)
                && !Na_Lista(Lista::Total, k, r)) {
                if (nasLinhas && !nova)
                    Sem_Figura(reg, item, montagem.linhasGravadas.value(c));
                continue;
            }
            QString valor = c < VarPublica::Matriz_Valores[r].size() ? VarPublica::Matriz_Valores[r][c] : QString();
            if (soAlteradas && !nova && Sem_Alteracao(r, c, valor))
                continue;
            if (const QVariant *armazenado = Armazenado_Fora_Do_Tipo(r, c)) {
                reg.define(Campo_Do_Item(reg, item), *armazenado);
                continue;
            }
            const QString &mascara = linhas[r][Col_Linha::Mascara_Valor(k)];
            if (Mascara_Caracteres_Ou_Percentual(mascara)) {
                // Dates and identifiers are stored without the pattern's literals.
                if (mascara.startsWith(u'@'))
                    valor = Mascara::le(valor, mascara);
                valor = Mascara::formata(valor, linhas[r][Col_Linha::Mascara_Reduzida(k)]);
            }
            if (ficha == u"38" && r > 17 && valor.isEmpty())
                valor = QStringLiteral(" ");
            Grava_Valor_Linha(reg, item, valor);
        }
        // The answers win over line values of the same fields.
        respostas();
        if (nasLinhas && !nova) {
            const qint64 rowid = montagem.linhaDaColuna.value(c);
            gravacoes.atualiza(reg, rowid);
            if (propria)
                escritas.push_back({c, Linha_Armazenada(t, rowid), false});
        } else if (nasLinhas) {
            const qint64 rowid = gravacoes.insere(reg);
            if (propria)
                escritas.push_back({c, Linha_Armazenada(t, rowid), true});
        } else
            gravacoes.insere(reg);
    }

    // The carried values change with the cells that carry them.
    if (soAlteradas && gravacoes.executadas == 0)
        return false;
    User_Types_Public::Grava_Valores_Transportados(ficha);
    escopo.commitOrRaise();
    if (nasLinhas && !soAlteradas)
        Nomeia_Mantidas(t);
    return true;
}

bool Grava_Ficha(const QString &ficha)
{
    if (VarPublica::Mensagem_Aberta != 0) {
        Adia_Gravacao();
        return false;
    }
    if (montagem.ficha != ficha) {
        Relata(ficha, QStringLiteral("Grava_Ficha"), RuntimeError::InvalidProcedureCall,
               QStringLiteral("A ficha %1 não está montada em memória (a ficha montada é \"%2\"): nada foi gravado.")
                   .arg(ficha, montagem.ficha));
        return false;
    }
    // A sheet read only in part, or laid out with the lines of a printout,
    // would replace good rows with what it lacks.
    if (montagem.cargaParcial || montagem.apresentacao != 1)
        return false;
    if (montagem.semPeriodos)
        return true;

    // Only a save that is a transaction of its own may be tried again: inside
    // an outer level, the failure may have undone that level too, and the
    // outer operation decides.
    const bool propria = TransactionScope::depth(Banco::db()) == 0;
    bool gravou = false;
    Linhas_Escritas escritas;
    for (;;) {
        try {
            gravou = Grava_Linhas_Ficha(ficha, propria, escritas);
            break;
        } catch (const Raised &e) {
            if (Relata(ficha, QStringLiteral("Grava_Ficha"), e.error.number, e.error.description) == MessageService::vbRetry
                && propria)
                continue;
            return false;
        } catch (const FalhaCalculo &e) {
            Relata(ficha, QStringLiteral("Grava_Ficha"), RuntimeError::TypeMismatch, e.descricao());
            return false;
        }
    }
    if (gravou)
        Marca_Dependentes_Desatualizadas(ficha);
    // Once the save is stored for good, not a level that an outer operation
    // may still roll back: a row it added for a grid column that had none is
    // that column's stored row, which the next save of this build writes
    // into, never adding a second row for the place; a row written into holds
    // what this save wrote, so that a line the rules close later is given
    // its 0 where this save stored a figure; and a sheet that writes what
    // changed since it opened compares the next save with what this one
    // stored, so that a value or an answer changed and then put back as it
    // opened is written back too.
    if (gravou && propria) {
        for (const Linha_Escrita &e : escritas) {
            if (e.inserida)
                Toma_Linha(Tabela_Da_Ficha(ficha), e.coluna, e.linha);
            else
                montagem.linhasGravadas.insert(e.coluna, e.linha);
        }
        if (montagem.soAlteradas)
            Interno::Guarda_Abertura();
    }
    return true;
}

bool Gravacao_Adiada()
{
    return !Adiadas().empty();
}

void Conclui_Gravacao_Adiada()
{
    if (VarPublica::Mensagem_Aberta != 0 || Adiadas().empty())
        return;
    std::vector<Estado_Ficha> adiadas;
    adiadas.swap(Adiadas());
    for (const Estado_Ficha &estado : adiadas) {
        // The same build still in memory holds the latest edits; a sheet
        // since replaced is saved as it stood when the save was asked for.
        Estado_Ficha atual = Estado_Ficha::Captura();
        if (estado.ficha.geracao == montagem.geracao && estado.mesmaFicha(atual)) {
            Grava_Ficha(estado.ficha.ficha);
            continue;
        }
        estado.restaura();
        Grava_Ficha(estado.ficha.ficha);
        atual.restaura();
    }
}

// ---------------------------------------------------------------- stale sheets

bool Ficha_Desatualizada(int numero)
{
    Confere_Declaracao_Marcas();
    return numero >= 0 && numero < int(VarPublica::Ficha_Desatualizada.size())
        && VarPublica::Ficha_Desatualizada[numero] == 1;
}

bool Alguma_Ficha_Desatualizada()
{
    Confere_Declaracao_Marcas();
    const auto &marcas = VarPublica::Ficha_Desatualizada;
    return std::find(marcas.begin(), marcas.end(), 1) != marcas.end();
}

void Marca_Ficha_Desatualizada(int numero, bool desatualizada)
{
    Confere_Declaracao_Marcas();
    if (numero >= 0 && numero < int(VarPublica::Ficha_Desatualizada.size()))
        VarPublica::Ficha_Desatualizada[numero] = desatualizada ? 1 : 0;
}

void Marca_Dependentes_Desatualizadas(const QString &ficha)
{
    // The sheets that read, directly or through others, the sheet saved
    // (08 sums lines of 07 and 09 takes its result; 14B reads 13's revenues).
    static const QHash<int, QList<int>> dependentes = {
        {4, {4, 5, 6, 8, 9, 10, 12, 17, 38}}, {5, {5, 6, 8, 9, 10, 12, 17, 38}}, {6, {6, 8, 9, 10, 12, 17, 38}},
        {7, {7, 8, 9, 10, 12, 17, 38}},       {8, {8, 9, 10, 12, 17, 38}},       {9, {9, 10, 12, 17, 38}},
        {10, {10, 12, 17}},                   {12, {12, 17}},                    {13, {13, 14, 15, 18}},
        {14, {14, 15, 18}},                   {15, {15, 18}},                    {17, {17, 38}},
        {18, {18}},                           {38, {38}},
    };
    bool numero = false;
    const int n = ficha.left(2).trimmed().toInt(&numero);
    if (!numero)
        return;
    for (int d : dependentes.value(n))
        Marca_Ficha_Desatualizada(d, true);
}

}
