#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QList>
#include <functional>
#include <memory>
#include <vector>

class TDatabase;
struct TSqlValue;
class TCacheDataSet;

// Loads one kind of the Correios postal files (delimited 8-bit text) into its table.
// File and record errors never leave Importar: they go to Log.
class TCorreiosImp {
public:
  TCorreiosImp(const QString& Diretorio, const QString& Delimitador, bool Sobrepor);
  virtual ~TCorreiosImp();
  TCorreiosImp(const TCorreiosImp&) = delete;
  TCorreiosImp& operator=(const TCorreiosImp&) = delete;

  virtual void Importar() = 0;

  // Lines of a text file; what was counted before a failure (0 for a missing file).
  static int ContaLinhas(const QString& NomeArquivo);
  // Writes one record: the INSERT, or on a key violation the UPDATE when overwriting.
  // True when a row was written; any other database error is raised.
  bool GravaRegistro(const QString& SQLInsert, const QList<TSqlValue>& ValoresInsert, const QString& SQLUpdate,
                     const QList<TSqlValue>& ValoresUpdate);
  // The closing block of the log.
  void GravaResumo(int Importados, int Falhas);

  QString Arquivo;
  QString Diretorio;
  QString Delimitador;
  bool Sobrepor;
  std::function<void(TCorreiosImp* Sender)> OnProgresso;
  std::function<void(const QString& NomeArquivo, int Linhas)> OnAbreArquivo;
  QStringList Log;
  // Files that could not be read to their end in this run.
  int ArquivosComErro = 0;
  // Records written in one transaction before a commit (1: each record by itself).
  int RegistrosPorTransacao = 5000;

protected:
  // Where a table's columns come from in the file: insert order, 1-based file position.
  struct TColuna {
    const char* Nome;
    int Posicao;
    bool Inteira;
  };
  struct TLayout {
    const char* Tabela;
    std::vector<TColuna> Colunas;  // in INSERT order
    int Chaves;  // how many leading positions form the key (1 or 2), always converted
  };
  // Reads one file (Arquivo) into the layout's table, adding to the counts.
  void ImportaArquivo(const TLayout& Layout, int& Importados, int& Falhas);
  // The preparing line, the file and the summary.
  void ImportaUnico(const QString& Preparando, const QString& NomeArquivo, const TLayout& Layout);

private:
  struct TPendente;
  TDatabase* FDb = nullptr;
};

class TCorreiosImpLocalidade : public TCorreiosImp {
public:
  using TCorreiosImp::TCorreiosImp;
  void Importar() override;
};

class TCorreiosImpBairro : public TCorreiosImp {
public:
  using TCorreiosImp::TCorreiosImp;
  void Importar() override;
};

// One file per state of GETD.
class TCorreiosImpLogradouro : public TCorreiosImp {
public:
  using TCorreiosImp::TCorreiosImp;
  void Importar() override;
};

class TCorreiosImpCEPEspecial : public TCorreiosImp {
public:
  using TCorreiosImp::TCorreiosImp;
  void Importar() override;
};

class TCorreiosImpLocalidadeSin : public TCorreiosImp {
public:
  using TCorreiosImp::TCorreiosImp;
  void Importar() override;
};

class TCorreiosImpBairroSin : public TCorreiosImp {
public:
  using TCorreiosImp::TCorreiosImp;
  void Importar() override;
};

class TCorreiosImpLogradouroSin : public TCorreiosImp {
public:
  using TCorreiosImp::TCorreiosImp;
  void Importar() override;
};

// Searches of the postal base: by filters for the search window, by code for the frame.
class TCEPSearch {
public:
  QString Logradouro, TipoLogradouro, Cidade, Bairro, UF, TipoLocalidade, Complemento, CEP;

  // The addresses matching every filter given; raises when all are empty.
  std::unique_ptr<TCacheDataSet> Pesquisa(const QString& UF, const QString& Localidade, const QString& Bairro,
                                          const QString& Logradouro, const QString& TipoLogradouro, const QString& CEP);
  // Fills the fields from the first address of the code; raises when there is none.
  void BuscaCEP(const QString& CEP);
  QString DescricaoTipoLocalidade() const;
};

// Whether the postal base has a locality.
bool BaseCEPCarregada();
