#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

// What still refers to a nature that is about to become inactive: open movements not yet
// in the fiscal books, running contracts and fiscal-coupon taxation. The first kind found
// raises "<kind> possui(em) referência(s) à esta natureza:" with the list.
class TPesquisaNatureza {
public:
  void Pesquisa(int CodColigada, int IdNat);
  void PesquisaMovimentos();
  void PesquisaContratos();
  void PesquisaTributacaoECF();
  // Raises the reference message when the count query counts any row.
  void VerificaReferencias(const QString& SQLContagem, const QString& SQLLista, const QString& Tipo,
                           const QVariantList& Valores);
  QString ListaReferencias(const QString& SQLLista, const QVariantList& Valores);
  // The entries joined by ", ", with "," and a line break after every tenth.
  static QString JuntaReferencias(const QStringList& Lista);

  const QStringList& Referencias() const { return FReferencias; }

private:
  int FCodColigada = 0;
  int FIdNat = 0;
  QStringList FReferencias;
};
