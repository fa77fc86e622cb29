#include "ValueRow.h"

#include <QSqlField>

ValueRow::ValueRow(const QStringList &colunas) : m_colunas(colunas), m_valores(colunas.size()) {}

ValueRow::ValueRow(const QStringList &colunas, QList<QVariant> valores)
    : m_colunas(colunas), m_valores(std::move(valores))
{
    m_valores.resize(m_colunas.size());
}

ValueRow::ValueRow(const QSqlRecord &registro)
{
    const int n = registro.count();
    m_colunas.reserve(n);
    m_tipos.reserve(n);
    m_valores.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QSqlField campo = registro.field(i);
        m_colunas << campo.name();
        m_tipos << campo.metaType();
        m_valores << campo.value();
    }
}

// A table's column names differ by more than case, so the name written as
// the schema writes it, which is how the code asks for nearly every one, is
// the one a search without regard to case would find: it is looked for first.
int ValueRow::indexOf(const QString &nome) const
{
    for (qsizetype i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i] == nome)
            return int(i);
    for (qsizetype i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].size() == nome.size() && m_colunas[i].compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int ValueRow::indexOf(QLatin1String nome) const
{
    for (qsizetype i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QMetaType ValueRow::metaType(int i) const { return i >= 0 && i < m_tipos.size() ? m_tipos[i] : QMetaType(); }

const QVariant &ValueRow::valor(int i) const
{
    static const QVariant invalido;
    return i >= 0 && i < m_valores.size() ? m_valores[i] : invalido;
}

void ValueRow::setValue(int i, const QVariant &valor)
{
    if (i >= 0 && i < m_valores.size())
        m_valores[i] = valor;
}

void ValueRow::setValue(int i, QVariant &&valor)
{
    if (i >= 0 && i < m_valores.size())
        m_valores[i] = std::move(valor);
}

QSqlRecord ValueRow::record() const
{
    QSqlRecord registro;
    for (int i = 0; i < count(); ++i) {
        QSqlField campo(m_colunas[i], metaType(i));
        campo.setValue(m_valores[i]);
        registro.append(campo);
    }
    return registro;
}

void ValueRow::Copia_Para(QSqlRecord &registro) const
{
    for (int i = 0; i < count() && i < registro.count(); ++i)
        registro.setValue(i, m_valores[i]);
}
