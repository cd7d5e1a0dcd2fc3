// A stand-in for the document and report generator library: it records every call it
// receives; GeradorChamadas gives the record to the tests.
#include "QXSApplication.h"
#include "QXSGerador.h"
#include "core/Exception.h"

namespace {

QStringList Calls;

QString Join(const QStringList& List) { return List.join(u','); }

class TStandInGerador : public IGerador {
public:
  long QueryInterface(const void*, void**) override { return -1; }
  unsigned long AddRef() override { return ++FRefs; }
  unsigned long Release() override { return --FRefs; }
  void Reservado3() override {}
  void RegistraFiltroRestricao(TGeradorFiltroRestricao Filtro) override
  {
    QString restricao = QStringLiteral("1=1");
    if (Filtro)
      Filtro(QStringLiteral("TMOV"), QString(), restricao, QStringLiteral("mestre"));
    Calls.append(QStringLiteral("4|") + restricao);
  }
  void DefineContexto(TPlenorbEXE* Contexto) override
  {
    Calls.append(QStringLiteral("5|%1|%2|%3")
                     .arg(Contexto->CurrentCompany ? Contexto->CurrentCompany->CodColigada : -1)
                     .arg(Contexto->Version)
                     .arg(Contexto->Plugin && Contexto->QXSApplication && Contexto->Application ? "ok" : "falta"));
  }
  void Finaliza() override { Calls.append(QStringLiteral("6")); }
  void Reservado7() override {}
  void AbreDesigner(const QString& A, const QString& B) override { Calls.append(QStringLiteral("8|%1|%2").arg(A, B)); }
  void Inicializa(QString& Saida) override
  {
    Saida = QStringLiteral("TRV001");
    Calls.append(QStringLiteral("9"));
  }
  void Imprimir(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, QString& Saida,
                int Valor, quint8 Flag, const TGeradorCallback& Callback, const QVariant& P1, const QVariant&,
                const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                const QVariant& P8) override
  {
    Calls.append(QStringLiteral("10|%1|%2|%3|%4|%5|%6|%7")
                     .arg(CodColigada, IdRelatorio, Join(Filtros))
                     .arg(Valor)
                     .arg(Flag)
                     .arg(P1.toString(), P8.toString()));
    Saida = QStringLiteral("impresso");
    if (Callback)
      Callback(nullptr);
  }
  void Processar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, QString&,
                 int Valor, quint8 Flag, const TGeradorCallback&, const QVariant&, const QVariant&, const QVariant&,
                 const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                 const QVariant& P10, int Constante) override
  {
    Calls.append(QStringLiteral("11|%1|%2|%3|%4|%5|%6|%7")
                     .arg(CodColigada, IdRelatorio, Join(Filtros))
                     .arg(Valor)
                     .arg(Flag)
                     .arg(P10.toString())
                     .arg(Constante));
  }
  void Gravar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, QString&, int Valor,
              QStringList& Texto, quint8 TipoSaida) override
  {
    Calls.append(
        QStringLiteral("12|%1|%2|%3|%4|%5").arg(CodColigada, IdRelatorio, Join(Filtros)).arg(Valor).arg(TipoSaida));
    Texto << QStringLiteral("linha 1") << QStringLiteral("linha 2");
  }
  void Executar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, QString&, int Valor,
                QString& Arquivo, quint8 Flag1, quint8 Flag2) override
  {
    Calls.append(QStringLiteral("13|%1|%2|%3|%4|%5|%6|%7")
                     .arg(CodColigada, IdRelatorio, Join(Filtros))
                     .arg(Valor)
                     .arg(Arquivo)
                     .arg(Flag1)
                     .arg(Flag2));
    if (IdRelatorio == QLatin1String("ERRO"))
      throw Exception(QStringLiteral("Relatório ERRO não existe"));
    Arquivo = QStringLiteral("relatorio.pdf");
  }
  void Reservado14() override {}
  void Reservado15() override {}
  void Reservado16() override {}
  void RegistraTipoRelatorio(TGeradorTipoRelatorio Verifica) override
  {
    bool nota = false;
    if (Verifica)
      Verifica(QVariant(), 42, nota);
    Calls.append(QStringLiteral("17|%1").arg(nota ? "nota" : "outro"));
  }

private:
  unsigned long FRefs = 0;
};

TStandInGerador Instance;

}  // namespace

extern "C" Q_DECL_EXPORT IGerador* GetGerador() { return &Instance; }
extern "C" Q_DECL_EXPORT QStringList* GeradorChamadas() { return &Calls; }
