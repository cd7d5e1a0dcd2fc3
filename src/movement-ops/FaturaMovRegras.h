#pragma once
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>

// Reading the parameters of the two movement types and the rows of an order while an
// invoice is built from it. A column the type or the row lacks reads as NULL.
namespace faturamov {

// The name of a type column with its slot in the types, made once per name. Most names are
// literals: the address of the text finds its name without hashing the text, the text itself
// confirming it (a buffer of another name at the same address is looked up by its text).
inline const TNomeCampoTMV& NomeCampoTipo(const char* Nome)
{
  struct TPorEndereco {
    QByteArray Texto;
    const TNomeCampoTMV* Nome;
  };
  thread_local QHash<const void*, TPorEndereco> enderecos;
  thread_local QHash<QByteArray, std::shared_ptr<const TNomeCampoTMV>> nomes;
  if (const auto e = enderecos.constFind(Nome); e != enderecos.constEnd() && qstrcmp(e->Texto.constData(), Nome) == 0)
    return *e->Nome;
  auto it = nomes.constFind(QByteArray::fromRawData(Nome, qsizetype(qstrlen(Nome))));
  if (it == nomes.constEnd())
    it = nomes.insert(QByteArray(Nome), std::make_shared<const TNomeCampoTMV>(QString::fromLatin1(Nome)));
  // texts built at run time leave addresses of their own behind
  if (enderecos.size() >= 4096)
    enderecos.clear();
  enderecos.insert(Nome, TPorEndereco{it.key(), it->get()});
  return **it;
}

inline QVariant ValorTipo(const TTMV* Tipo, const char* Nome)
{
  const TTMVItem* i = Tipo ? Tipo->ProcuraCampo(NomeCampoTipo(Nome)) : nullptr;
  return (!i || i->Nulo()) ? QVariant() : i->GetAsVariant();
}

// The text of a type column ("" for NULL).
inline QString TextoTipo(const TTMV* Tipo, const char* Nome) { return ValorTipo(Tipo, Nome).toString(); }

// The integer of a type column (0 for NULL or for a text that is no number).
inline int InteiroTipo(const TTMV* Tipo, const char* Nome)
{
  const TTMVItem* i = Tipo ? Tipo->ProcuraCampo(NomeCampoTipo(Nome)) : nullptr;
  if (!i || i->Nulo())
    return 0;
  if (const auto* inteiro = dynamic_cast<const TTMVItemInteiro*>(i))
    return inteiro->GetAsInteger();
  const QVariant v = i->GetAsVariant();
  if (v.typeId() == QMetaType::Int)
    return v.toInt();
  bool ok = false;
  const int n = v.toString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

// An integer column read as a Boolean.
inline bool LigadoTipo(const TTMV* Tipo, const char* Nome) { return InteiroTipo(Tipo, Nome) != 0; }

// An edit-mode letter other than "N" (NULL counts as not "N").
inline bool EditavelTipo(const TTMV* Tipo, const char* Nome) { return TextoTipo(Tipo, Nome) != QLatin1String("N"); }

inline QVariant Valor(const TDataSet* D, const QString& Nome)
{
  const TField* f = D ? D->FindField(Nome) : nullptr;
  return (!f || f->IsNull()) ? QVariant() : f->Value();
}
inline double Numero(const TDataSet* D, const QString& Nome) { return Valor(D, Nome).toDouble(); }
inline QString Texto(const TDataSet* D, const QString& Nome) { return Valor(D, Nome).toString(); }
inline int Inteiro(const TDataSet* D, const QString& Nome) { return Valor(D, Nome).toInt(); }

// The same by a name in Latin-1, a literal's field found again by its address.
inline QVariant Valor(const TDataSet* D, const char* Nome)
{
  const TField* f = D ? D->FindFieldLatin1(Nome) : nullptr;
  return (!f || f->IsNull()) ? QVariant() : f->Value();
}
inline double Numero(const TDataSet* D, const char* Nome) { return Valor(D, Nome).toDouble(); }
inline QString Texto(const TDataSet* D, const char* Nome) { return Valor(D, Nome).toString(); }
inline int Inteiro(const TDataSet* D, const char* Nome) { return Valor(D, Nome).toInt(); }

inline int DecValores()
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return par ? par->NumDecValores() : 2;
}

// The lock hint of the connection's database.
inline QString SemBloqueio()
{
  QString h;
  GetNoLockHint(h);
  return h;
}

inline bool Zero(double V) { return V < 1e-9 && V > -1e-9; }

// A row of an apportionment by cost centre or by department (with its branch) and its share.
struct TLinhaRateio {
  QVariant Filial;
  QString Codigo;
  double Montante;
};

// The rows of an apportionment dataset, their share read from Coluna.
inline QList<TLinhaRateio> LinhasRateio(TDataSet* D, bool Departamento, const QString& Coluna)
{
  QList<TLinhaRateio> linhas;
  for (D->First(); !D->Eof(); D->Next())
    linhas << TLinhaRateio{Departamento ? Valor(D, QStringLiteral("CODFILIAL")) : QVariant(),
                           Texto(D, Departamento ? QStringLiteral("CODDEPARTAMENTO") : QStringLiteral("CODCCUSTO")),
                           Numero(D, Coluna)};
  return linhas;
}

// The shares turned into percentages of Base, rounded to Dec places (0 on a zero base); the
// last row takes what the others leave of 100.
inline QList<Currency> PercentuaisRateio(const QList<TLinhaRateio>& Linhas, double Base, int Dec)
{
  QList<Currency> r;
  Currency soma;
  for (int i = 0; i < Linhas.size(); ++i) {
    if (i == Linhas.size() - 1) {
      r << Currency(100) - soma;
      break;
    }
    const Currency p = Zero(Base) ? Currency() : ArredondaValorParametro(Dec, Linhas[i].Montante * 100 / Base);
    soma += p;
    r << p;
  }
  return r;
}

// A tax whose rate the order gives: "C" in the tax's register and "M" in the type.
inline bool TributoCopiado(const TTributoTMV* T)
{
  const TCacheTributoItem* c = T ? GetTributoCache(T->CodTrb) : nullptr;
  return c && c->AcharAliquota == QLatin1String("C") && T->AcharAliquota == QLatin1String("M");
}

// Base, rate and value of the order's tax rows of one item (0: the movement's) whose tax the
// destination type copies; Acha finds the tax in the destination type.
struct TBaseTributo {
  QString CodTrb;
  QVariantList Valores;
};

template <class FAcha> QList<TBaseTributo> BasesTributos(TDataSet* Q, int NSeqItmMov, FAcha Acha)
{
  QList<TBaseTributo> bases;
  for (Q->First(); !Q->Eof(); Q->Next()) {
    if (Inteiro(Q, QStringLiteral("NSEQITMMOV")) != NSeqItmMov)
      continue;
    const QString cod = Texto(Q, QStringLiteral("CODTRB"));
    if (!TributoCopiado(Acha(cod)))
      continue;
    bases << TBaseTributo{cod,
                          {Valor(Q, QStringLiteral("BASEDECALCULO")), Valor(Q, QStringLiteral("ALIQUOTA")),
                           Valor(Q, QStringLiteral("VALOR"))}};
  }
  return bases;
}

}  // namespace faturamov
